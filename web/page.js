// The page's glue: the panel built from the engine's design, DOM events
// passed to the engine's panel, and what each event changed shown: texts
// into the controls, the bitmap into the canvas, faults in their box. Every
// rule (text conversion, the fitted bound, spin stepping and correction,
// turning, drawing, faults) is the engine's own C++.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $("Image");
  // Kept in the engine's own memory rather than a graphics card's: every
  // redraw hands the canvas the part of the picture the engine wrote, and
  // WebKitGTK then takes the new bytes in a twentieth of the time. Engines
  // without the option ignore it.
  const context = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
  const panel = $("Control_Panel");
  const faultBox = $("FaultBox");

  let engine = null;
  let design = null; // the panel as designed (the engine's PanelDesign)
  let picture = null; // ImageData over the engine's RGBA bytes
  let pictureData = null; // the picture's ImageData as the memory is now
  // The part of the picture the engine wrote since the canvas last took it:
  // [left, top, width, height].
  let writtenPart = null;
  let ended = false;
  let stopped = null; // once the engine has stopped: what its calls throw
  // Faults waiting for the box, and what had the focus before it opened.
  const reports = [];
  let reporting = false;
  let focusBeforeReport = null;
  // When the key being handled was pressed, for the speed figures.
  let keyTime = null;

  // firstPicture: from the start of navigation; lastKeyRedraw: from the
  // key event's time stamp to the new picture in the canvas; engineMs and
  // uploadMs: the time of every event that redrew spent in the engine (the
  // event, drawing, and copying the bitmap into RGBA bytes) and in handing
  // the bytes to the canvas, summed; copyMs: the engine's copying of every
  // picture, summed.
  // dragRedraws: for the latest motions of a drag on the picture (at most
  // DragSamples), from handling the motion to the picture, the marks and
  // the data shown.
  const DragSamples = 1000;
  const timing = { firstPicture: null, lastKeyRedraw: null, redraws: 0, dragRedraws: [],
                   engineMs: 0, uploadMs: 0, get copyMs() { return engine ? engine.CopiedMs() : 0; } };

  function showPicture() {
    const begun = performance.now();
    // (A part 0 wide changes nothing on the canvas.)
    context.putImageData(pictureData(), 0, 0, ...writtenPart());
    ++timing.redraws;
    const now = performance.now();
    timing.uploadMs += now - begun;
    if (timing.firstPicture === null) timing.firstPicture = now;
    if (keyTime !== null) {
      timing.lastKeyRedraw = now - keyTime;
      keyTime = null;
    }
  }

  // Runs one of the engine's panel events and shows what it changed: the
  // texts (a spin edit's value too), the picture, the faults, the end.
  // Returns the outcome.
  function run(event, ...args) {
    const begun = performance.now();
    const outcome = JSON.parse(engine[event](...args));
    if (outcome.picture) timing.engineMs += performance.now() - begun;
    show(outcome);
    return outcome;
  }

  function show(outcome) {
    for (const [name, text] of Object.entries(outcome.texts)) {
      const control = $(name);
      if (control.value !== text) control.value = text;
      if (name in outcome.values) {
        control.setAttribute("aria-valuenow", String(outcome.values[name]));
        control.setAttribute("aria-valuetext", text);
      }
      if (control.classList.contains("readout")) fitText(control);
    }
    if (outcome.picture) showPicture();
    if (window.QuiltmerePoints) window.QuiltmerePoints.shown(outcome);
    if (outcome.data && window.QuiltmerePatches) window.QuiltmerePatches.dataChanged();
    for (const fault of outcome.faults) report(fault);
    if (outcome.ended) exit();
  }

  // A fault ended a handler: its box opens once the event that caused it
  // has finished moving the focus.
  function report(message) {
    reports.push(message);
    setTimeout(openReport, 0);
  }

  function openReport() {
    if (reporting || reports.length === 0 || ended) return;
    reporting = true;
    focusBeforeReport = document.activeElement;
    $("FaultMessage").textContent = reports.shift();
    faultBox.showModal();
    $("FaultOK").focus();
  }

  faultBox.addEventListener("close", () => {
    reporting = false;
    if (focusBeforeReport && focusBeforeReport !== document.body) focusBeforeReport.focus();
    focusBeforeReport = null;
    openReport();
  });

  // The focus left a control for another place on the page; switching to
  // another window or tab, or the fault box opening, is not leaving.
  function leftControl() {
    return !reporting && document.hasFocus();
  }

  // Sets the text of the control named ID as typing it would. Returns
  // whether it changed.
  function setSpinText(id, text) {
    return id in run("Typed", id, String(text)).texts;
  }

  function exit() {
    ended = true;
    $("Picture").hidden = true;
    $("App").hidden = true;
    $("Ended").hidden = false;
  }

  // A link that opens this page on the view shown.
  function viewLink() {
    return location.href.split("#")[0] + "#" + engine.ViewLink();
  }

  // BYTES cut one byte past LIMIT: the engine says when there are more than
  // it reads.
  function upTo(bytes, limit) {
    return bytes.length > limit + 1 ? bytes.subarray(0, limit + 1) : bytes;
  }

  // Opens the view the page's link names (TPanel::OpenLink): its texts, its
  // data set, "Start". A link that does not read changes nothing, and the
  // Patches section says why.
  function openLink() {
    const outcome = JSON.parse(engine.OpenLink(upTo(encoder.encode(location.hash.slice(1)), engine.LinkLimit())));
    if (window.QuiltmerePatches && (outcome.refused !== "" || outcome.data))
      window.QuiltmerePatches.linkRead(outcome.refused);
    show(outcome);
  }

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The canvas holds the bitmap exactly, so its PNG is the bitmap's.
  function pngBlob() {
    return new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
  }
  function svgBlob() {
    return new Blob([engine.PictureSvg()], { type: "image/svg+xml" });
  }

  async function copyLink() {
    const link = viewLink();
    const field = $("ViewLink");
    field.value = link;
    field.hidden = false;
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch (e) {
      field.select();
      copied = document.execCommand && document.execCommand("copy");
    }
    $("LinkStatus").textContent = copied ? "Link copied." : "Copy the link from the field.";
  }

  // A text narrowed to its control's room by the engine's rule, as on the
  // desktop, a smaller size standing in for a narrower font; a text still
  // too wide at the narrowest ends in "…" (its text-overflow). A label's
  // designed size is its own, an edit's the panel's.
  const measure = document.createElement("canvas").getContext("2d");
  function fitText(element) {
    element.style.fontSize = element.dataset.fontSize ? element.dataset.fontSize + "px" : "";
    const style = getComputedStyle(element);
    const size = parseFloat(style.fontSize);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const text = element instanceof HTMLInputElement ? element.value : element.textContent;
    const stretch = engine.FitStretch(room, measure.measureText(text).width);
    if (stretch < 100) element.style.fontSize = (size * stretch) / 100 + "px";
  }

  // The panel's controls, made from the design in its order (which is also
  // the Tab order) and placed where it puts them.
  function buildPanel() {
    design = JSON.parse(engine.PanelDesign());
    $("PanelCaption").textContent = design.panel.title;
    $("PictureCaption").textContent = design.view.title;
    panel.style.width = design.panel.width + "px";
    panel.style.height = design.panel.height + "px";
    panel.style.fontFamily = `${JSON.stringify(design.font.family)}, var(--fallback-fonts)`;
    $("AngleHelp").textContent = design.angles.help;
    canvas.setAttribute("aria-label", design.picture.summary);
    $("TurnHelp").textContent = design.picture.turnHelp;
    for (const control of design.controls) panel.append(...make(control));
  }

  function element(tag, attributes) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
    return made;
  }

  function place(made, control) {
    for (const edge of ["left", "top", "width", "height"]) made.style[edge] = control[edge] + "px";
    return made;
  }

  // The elements of one control.
  function make(control) {
    const id = control.name;
    const text = { autocomplete: "off", spellcheck: "false" };
    switch (control.kind) {
      case "button": {
        const button = place(element("button", { id, type: "button", "aria-describedby": id + "Help" }), control);
        button.textContent = control.text;
        const help = element("p", { id: id + "Help", class: "sr-only" });
        help.textContent = control.description;
        return [button, help];
      }
      case "edit":
      case "readout": {
        const edit = place(element("input", Object.assign({ id, type: "text", "aria-label": control.accessibleName,
          title: control.description }, control.kind === "edit" ? text : { class: "readout" })), control);
        edit.value = control.text;
        edit.disabled = control.kind === "readout";
        return [edit];
      }
      case "spin": {
        const spin = place(element("div", { class: "spin" }), control);
        const edit = element("input", Object.assign({ id, type: "text", role: "spinbutton", inputmode: "numeric",
          "aria-valuemin": design.angles.min, "aria-valuemax": design.angles.max, "aria-valuenow": control.value,
          "aria-label": control.accessibleName, "aria-describedby": "AngleHelp", title: control.description }, text));
        edit.value = control.text;
        spin.append(edit);
        for (const arrow of design.angles.arrows)
          spin.append(element("button", { class: "arrow " + (arrow.step > 0 ? "up" : "down"), type: "button",
            tabindex: -1, "aria-label": arrow.accessibleName, "data-spin": id, "data-step": arrow.step }));
        return [spin];
      }
      default: {
        const label = place(element(control.labelFor ? "label" : "span", { id, class: "label" }), control);
        if (control.labelFor) label.htmlFor = control.labelFor;
        // A sign rather than words: named as the design names it.
        else if (control.accessibleName !== control.text) {
          label.setAttribute("role", "img");
          label.setAttribute("aria-label", control.accessibleName);
        }
        label.textContent = control.text;
        label.dataset.fontSize = control.font.height;
        label.style.fontFamily = `${JSON.stringify(control.font.family)}, var(--fallback-fonts)`;
        label.style.lineHeight = control.height + "px";
        return [label];
      }
    }
  }

  function fitTexts() {
    for (const shown of panel.querySelectorAll(".label, .readout")) fitText(shown);
  }

  function wire() {
    $("Start_Button").addEventListener("click", () => run("Start"));
    $("Exit_Button").addEventListener("click", () => run("Exit"));
    for (const edit of panel.querySelectorAll("input:not([disabled])")) {
      edit.addEventListener("input", () => run("Typed", edit.id, edit.value));
      edit.addEventListener("blur", () => { if (leftControl()) run("Left", edit.id); });
    }
    for (const spin of panel.querySelectorAll("[role=spinbutton]")) {
      spin.addEventListener("keydown", (event) => {
        keyTime = event.timeStamp;
        if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
        event.preventDefault();
        run("Step", spin.id, event.key === "ArrowUp" ? 1 : -1);
      });
      spin.addEventListener("keyup", () => { keyTime = null; });
    }
    // An arrow gives the focus to its edit and steps, repeating while held.
    for (const arrow of panel.querySelectorAll(".spin .arrow")) {
      const spin = $(arrow.dataset.spin);
      const direction = Number(arrow.dataset.step);
      let timer = null;
      const stop = () => { clearTimeout(timer); timer = null; };
      // A step that ends in a fault ends the repeat, as its outcome says.
      const repeat = (delay) => {
        timer = setTimeout(() => {
          if (run("Step", spin.id, direction).endGesture) return stop();
          repeat(design.angles.repeatIntervalMs);
        }, delay);
      };
      arrow.addEventListener("pointerdown", (event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        spin.focus();
        if (run("Step", spin.id, direction).endGesture) return;
        capturePointer(arrow, event);
        repeat(design.angles.repeatDelayMs);
      });
      for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
        arrow.addEventListener(type, stop);
    }
    wirePicture();
    $("SavePng").addEventListener("click", async () => download(await pngBlob(), "quiltmere.png"));
    $("SaveSvg").addEventListener("click", () => download(svgBlob(), "quiltmere.svg"));
    $("CopyLink").addEventListener("click", copyLink);
    window.addEventListener("hashchange", () => { if (!ended) openLink(); });
  }

  // Keeps a pointer's events coming to ELEMENT while its button is down,
  // where the engine can; without, a release outside it is missed.
  function capturePointer(element, event) {
    if (typeof element.setPointerCapture === "function") element.setPointerCapture(event.pointerId);
  }

  // The picture's pointer and keys: a drag with the main button or a
  // finger moves the point grabbed or turns the view, as the panel decides;
  // keys with the picture focused edit points or turn the view. Motion is
  // followed once a frame, at the latest position.
  function wirePicture() {
    let dragging = false, frame = null, latest = null, box = null;
    const showCursor = () => {
      canvas.classList.toggle("turnable", !dragging && engine.Turnable() === 1);
      canvas.classList.toggle("turning", dragging);
    };
    const follow = () => {
      if (frame !== null) cancelAnimationFrame(frame);
      frame = null;
      if (!dragging || latest === null) return;
      const begun = performance.now();
      // A fault ends the drag, as its outcome says.
      const ended = run("Drag", latest.x, latest.y, latest.scale, latest.touch, latest.shift).endGesture;
      if (timing.dragRedraws.push(performance.now() - begun) > DragSamples) timing.dragRedraws.shift();
      if (ended) end();
    };
    const end = () => {
      if (!dragging) return;
      dragging = false;
      run("Release");
      showCursor();
    };
    let pointerType = "mouse";
    canvas.addEventListener("pointerdown", (event) => {
      pointerType = event.pointerType;
      if (event.button !== 0 || !event.isPrimary || reporting || engine.Turnable() !== 1) return;
      event.preventDefault();
      // Taking the focus must not scroll a picture taller than the screen.
      canvas.focus({ preventScroll: true });
      capturePointer(canvas, event);
      // The picture's place when the gesture began holds for all of it: a
      // layout that moves the picture meanwhile moves nothing, and motion
      // asks for no layout.
      box = canvas.getBoundingClientRect();
      const at = pointerAt(event, box);
      dragging = engine.Press(at.x, at.y, at.scale, at.touch) === 1;
      latest = null;
      showCursor();
    });
    // The cursor shows whether the picture can be grabbed yet.
    canvas.addEventListener("pointerenter", showCursor);
    canvas.addEventListener("pointermove", (event) => {
      if (!dragging) return showCursor();
      if (!event.isPrimary) return;
      latest = pointerAt(event, box);
      if (frame === null) frame = requestAnimationFrame(follow);
    });
    canvas.addEventListener("pointerup", (event) => {
      if (!dragging || !event.isPrimary) return;
      latest = pointerAt(event, box);
      follow();
      end();
    });
    for (const type of ["pointercancel", "lostpointercapture"]) canvas.addEventListener(type, end);
    // A long press of a finger or pen opens no menu over the picture.
    canvas.addEventListener("contextmenu", (event) => {
      if (pointerType !== "mouse") event.preventDefault();
    });
    // Keys with the picture focused go to the panel, which says whether it
    // used them.
    canvas.addEventListener("keydown", (event) => {
      const name = keyName(event);
      if (name === null || reporting) return;
      keyTime = event.timeStamp;
      if (run("Key", name, event.shiftKey ? 1 : 0, event.ctrlKey || event.metaKey ? 1 : 0, 1).keyUsed)
        event.preventDefault();
      keyTime = null;
    });
    // Elsewhere, outside a text box (which keeps its own undo), Ctrl+Z,
    // Ctrl+Shift+Z and Ctrl+Y undo and redo the data set's changes.
    document.addEventListener("keydown", (event) => {
      const name = keyName(event);
      if (name === null || event.target === canvas || reporting || ended || isTextBox(event.target) ||
          !(event.ctrlKey || event.metaKey))
        return;
      if (run("Key", name, event.shiftKey ? 1 : 0, 1, 0).keyUsed) event.preventDefault();
    });
  }

  // The panel's names for the keys it knows, from the key events' names;
  // Cmd stands for Ctrl where the keyboard has it. Alt with a key leaves it
  // to the browser.
  const KeyNames = { e: "E", n: "N", y: "Y", z: "Z", ArrowLeft: "Left", ArrowRight: "Right",
                     ArrowUp: "Up", ArrowDown: "Down", PageUp: "PageUp", PageDown: "PageDown",
                     Escape: "Escape" };
  function keyName(event) {
    if (event.altKey) return null;
    return KeyNames[event.key.length === 1 ? event.key.toLowerCase() : event.key] || null;
  }

  const NotTyped = new Set(["button", "checkbox", "color", "file", "image", "radio", "range", "reset", "submit"]);
  function isTextBox(element) {
    return element instanceof HTMLTextAreaElement || element.isContentEditable ||
      (element instanceof HTMLInputElement && !NotTyped.has(element.type));
  }

  // Where a pointer event is on the picture whose box is BOX, in picture
  // coordinates, with the CSS pixels one picture pixel takes, whether it is
  // a finger and whether Shift is held.
  function pointerAt(event, box) {
    const scale = box.width / canvas.width;
    return { x: (event.clientX - box.left) / scale, y: (event.clientY - box.top) / scale, scale,
             touch: event.pointerType === "touch" ? 1 : 0, shift: event.shiftKey ? 1 : 0 };
  }

  // The module's function NAME for the page's scripts, its result and
  // arguments of the kinds cwrap names. A "string" argument (a text, a
  // Uint8Array's bytes, or null for none) goes in through the module's heap,
  // which grows to hold a text of any length: cwrap would copy it onto the
  // module's stack, which a long text overruns. A "bytes" argument goes in
  // the same way and arrives as two: its address and its length. Whatever
  // the module throws stops the engine.
  const encoder = new TextEncoder();
  function engineFunction(module, name, result, kinds) {
    const call = module.cwrap(name, result,
      kinds.flatMap((kind) => (kind === "bytes" ? ["number", "number"] : [kind === "string" ? "number" : kind])));
    return (...args) => {
      if (stopped) throw stopped;
      const held = [];
      try {
        const passed = args.flatMap((arg, i) => {
          const kind = kinds[i];
          if (kind !== "string" && kind !== "bytes") return [arg];
          if (arg === null) return kind === "bytes" ? [0, 0] : [0];
          const bytes = typeof arg === "string" ? encoder.encode(arg) : arg;
          const at = module._malloc(bytes.length + 1);
          if (at === 0) throw new Error("no memory left for " + bytes.length + " bytes of text");
          held.push(at);
          module.HEAPU8.set(bytes, at);
          module.HEAPU8[at + bytes.length] = 0;
          return kind === "bytes" ? [at, bytes.length] : [at];
        });
        const answer = call(...passed);
        for (const at of held) module._free(at);
        return answer;
      } catch (error) {
        throw stop(error);
      }
    };
  }


  function ready(module) {
    const text = (name, ...args) => engineFunction(module, name, "string", args);
    const number = (name, ...args) => engineFunction(module, name, "number", args);
    engine = {
      SetDraw3D: number("SetDraw3D"),
      PanelDesign: text("PanelDesign"),
      Start: text("Start"),
      Typed: text("Typed", "string", "string"),
      Left: text("Left", "string"),
      Step: text("Step", "string", "number"),
      Exit: text("Exit"),
      Turnable: number("Turnable"),
      Key: text("Key", "string", "number", "number", "number"),
      Press: number("Press", "number", "number", "number", "number"),
      Drag: text("Drag", "number", "number", "number", "number", "number"),
      Release: text("Release"),
      SetEditing: text("SetEditing", "number"),
      Undo: text("Undo"),
      Redo: text("Redo"),
      UseOwnPoints: text("UseOwnPoints"),
      ChangeJoin: text("ChangeJoin", "number"),
      LinkLimit: number("LinkLimit"),
      OpenLink: text("OpenLink", "bytes"),
      ViewLink: text("ViewLink"),
      FitStretch: number("FitStretch", "number", "number"),
      PictureSvg: text("PictureSvg"),
      CopiedMs: number("CopiedMs"),
    };
    engine.SetDraw3D();
    const width = module._PictureWidthOf(), height = module._PictureHeightOf();
    const pixels = module._PicturePixels();
    canvas.width = width;
    canvas.height = height;
    // The picture's bytes in the module's memory, seen anew once the
    // memory has grown (which leaves the old view empty).
    pictureData = () => {
      if (!picture || picture.data.buffer !== module.HEAPU8.buffer)
        picture = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pixels, width * height * 4), width, height);
      return picture;
    };
    writtenPart = () => {
      const at = module._TakeWrittenPart() >> 2;
      return Array.from(module.HEAP32.subarray(at, at + 4));
    };
    writtenPart();
    context.putImageData(pictureData(), 0, 0);
    // A canvas whose pixels the browser dropped (to save memory) comes back
    // empty: it is given the whole picture again.
    canvas.addEventListener("contextrestored", () => context.putImageData(pictureData(), 0, 0));
    engineMemory = () => module.HEAPU8.length;
    buildPanel();
    wire();
    $("Loading").hidden = true;
    $("App").hidden = false;
    // The picture's size, and full screen (scale.js).
    window.QuiltmereScale.ready(module);
    fitTexts();
    $("Start_Button").focus();
    const glue = { run, show, download, design, upTo,
                   engineFunction: (name, result, kinds) => engineFunction(module, name, result, kinds) };
    if (window.QuiltmerePatches) window.QuiltmerePatches.ready(glue);
    if (window.QuiltmerePoints) window.QuiltmerePoints.ready(glue, module);
    openLink();
    window.Quiltmere.ready = true;
  }

  // For scripts, tests and the speed figures: typing into a control, the
  // times, and the bytes of memory the engine has taken.
  let engineMemory = () => 0;
  window.Quiltmere = { ready: false, setSpinText, timing, engineMemory: () => engineMemory() };

  // The engine could not start: say so, and what the user can do, instead
  // of "starting" for ever.
  function startFailed(reason) {
    $("App").hidden = true;
    $("Loading").hidden = true;
    $("StartReason").textContent = reason;
    $("StartFailed").hidden = false;
    window.Quiltmere.failed = reason;
  }

  // What stopped the engine, in words. Its runtime wraps an abort as
  // "Aborted(reason). Build with ... for more info.": the user is shown the
  // reason alone.
  function stopReason(error) {
    // A C++ exception that nothing caught reaches the script as a number.
    if (typeof error === "number") return "an error it did not handle";
    return String((error && error.message) || error)
      .replace(/\s*Build with -s ASSERTIONS=1 for more info\.?\s*$/, "")
      .replace(/^Aborted\(([\s\S]*)\)\.?$/, "$1")
      .replace(/^(?:Runtime)?Error: /, "");
  }

  function engineStopped(error) {
    if (!stopped) startFailed("The engine stopped while starting (" + stopReason(error) + ").");
  }

  // The engine stopped after it had started (a trap, an abort, anything its
  // module threw): its state is lost, so the panel goes and the page says
  // why and what the user can do. Returns what every later call throws.
  function stop(error) {
    if (stopped) return stopped;
    const why = stopReason(error);
    const reason = why ? "The engine stopped (" + why + ")." : "The engine stopped.";
    stopped = new Error(reason);
    ended = true;
    if (faultBox.open) faultBox.close();
    $("App").hidden = true;
    $("Loading").hidden = true;
    $("StopReason").textContent = reason;
    $("Stopped").hidden = false;
    window.Quiltmere.stopped = reason;
    return stopped;
  }

  function start() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      startFailed("This browser cannot run WebAssembly, or it is turned off.");
      return;
    }
    // The module came with the page, as base64: handing it over keeps the
    // engine from fetching it.
    const binary = atob(QuiltmereModule);
    const wasmBinary = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) wasmBinary[i] = binary.charCodeAt(i);
    QuiltmereEngine({ wasmBinary }).then(ready).catch(engineStopped);
  }

  try {
    start();
  } catch (error) {
    engineStopped(error);
  }
})();
