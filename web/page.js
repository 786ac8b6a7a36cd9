// The page's glue: DOM events in, the engine's handlers called, the bitmap
// out to the canvas. Every rule (text conversion, the fitted bound, spin
// stepping and correction, drawing, faults) is the engine's own C++.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $("Image");
  const context = canvas.getContext("2d", { alpha: false });
  const edits = { X1: $("EditX1"), X2: $("EditX2"), Y1: $("EditY1"), Y2: $("EditY2") };
  const spins = { Alfa: $("SpinEditAlfa"), Beta: $("SpinEditBeta") };
  const faultBox = $("FaultBox");

  let engine = null;
  let picture = null; // ImageData over the engine's RGBA bytes
  let ended = false;
  // Texts of the view the picture shows, for "Link to this view".
  let shown = null;
  // Faults waiting for the box, and what had the focus before it opened.
  const reports = [];
  let reporting = false;
  let focusBeforeReport = null;
  // When the key being handled was pressed, and when its handler began,
  // for the speed figures.
  let keyTime = null;
  let keyHandled = null;

  // firstPicture: from the start of navigation; lastKeyRedraw: from the
  // key event's time stamp to the new picture in the canvas; lastKeyWork:
  // the same from the start of its handler (without the browser's queue);
  // engineMs and uploadMs: the time of every redraw for an angle spent in
  // the engine (drawing, and copying the bitmap into RGBA bytes) and in
  // handing the bytes to the canvas, summed; copyMs: the engine's copying
  // of every picture, summed.
  const timing = { firstPicture: null, lastKeyRedraw: null, lastKeyWork: null, redraws: 0,
                   engineMs: 0, uploadMs: 0, get copyMs() { return engine ? engine.CopiedMs() : 0; } };

  function showPicture() {
    const begun = performance.now();
    context.putImageData(picture, 0, 0);
    ++timing.redraws;
    const now = performance.now();
    timing.uploadMs += now - begun;
    if (timing.firstPicture === null && shown !== null) timing.firstPicture = now;
    if (keyTime !== null) {
      timing.lastKeyRedraw = now - keyTime;
      timing.lastKeyWork = now - keyHandled;
      keyTime = null;
    }
  }

  // A fault ended a handler: its box opens once the event that caused it
  // has finished moving the focus.
  function report(outcome) {
    if (outcome === 0) return;
    reports.push(engine.FaultText(outcome));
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

  function windowTexts() {
    return { X1: edits.X1.value, X2: edits.X2.value, Y1: edits.Y1.value };
  }

  // "Start".
  function Construction() {
    const outcome = engine.Construction(edits.X1.value, edits.X2.value, edits.Y1.value,
      edits.Y2.value, spins.Alfa.value, spins.Beta.value);
    shown = Object.assign(windowTexts(), { Alfa: spins.Alfa.value, Beta: spins.Beta.value });
    showPicture();
    report(outcome);
  }

  // An angle's text changed.
  function ChangeView() {
    const begun = performance.now();
    const outcome = engine.ChangeView(spins.Alfa.value, spins.Beta.value);
    timing.engineMs += performance.now() - begun;
    shown = Object.assign(shown || windowTexts(), { Alfa: spins.Alfa.value, Beta: spins.Beta.value });
    showPicture();
    report(outcome);
  }

  // A world-window edit was left. Quiet, for a link's view: its "Start"
  // reports the same fault.
  function SetY2(quiet) {
    const outcome = engine.SetY2(edits.X1.value, edits.X2.value, edits.Y1.value);
    if (outcome === 0) {
      edits.Y2.value = engine.Y2Text();
      fitReadout(edits.Y2);
    }
    else if (!quiet) report(outcome);
  }

  function spinChanged(spin) {
    spin.setAttribute("aria-valuenow", String(engine.SpinValueOf(spin.value)));
    spin.setAttribute("aria-valuetext", spin.value);
    ChangeView();
  }

  // Sets an angle's text as typing it would: a change of text redraws, the
  // same text changes nothing. Returns whether it changed.
  function setSpinText(spin, text) {
    if (typeof spin === "string") spin = $(spin);
    text = String(text);
    if (spin.value === text) return false;
    spin.value = text;
    spinChanged(spin);
    return true;
  }

  function step(spin, direction) {
    setSpinText(spin, engine.SpinStep(spin.value, direction));
  }

  function exit() {
    ended = true;
    $("Picture").hidden = true;
    $("App").hidden = true;
    $("Ended").hidden = false;
  }

  // A link that opens this page on the view shown (the panel's texts
  // before the first picture).
  function viewLink() {
    const texts = shown || Object.assign(windowTexts(), { Alfa: spins.Alfa.value, Beta: spins.Beta.value });
    const fields = [["alfa", texts.Alfa], ["beta", texts.Beta], ["x1", texts.X1], ["x2", texts.X2], ["y1", texts.Y1]];
    if (window.QuiltmerePatches) fields.push(...window.QuiltmerePatches.linkFields());
    const fragment = fields.map(([key, value]) => key + "=" + encodeURIComponent(value)).join("&");
    return location.href.split("#")[0] + "#" + fragment;
  }

  // Fills the texts a link names into the panel and runs "Start".
  function openLink() {
    const fields = { alfa: spins.Alfa, beta: spins.Beta, x1: edits.X1, x2: edits.X2, y1: edits.Y1 };
    const params = new URLSearchParams(location.hash.slice(1));
    let named = false;
    for (const [key, control] of Object.entries(fields)) {
      if (!params.has(key)) continue;
      control.value = params.get(key);
      if (control.getAttribute("role") === "spinbutton")
        control.setAttribute("aria-valuenow", String(engine.SpinValueOf(control.value)));
      named = true;
    }
    if (window.QuiltmerePatches) {
      const patches = window.QuiltmerePatches.openLink(params);
      if (patches === false) return;  // the link's data did not read
      named = named || patches;
    }
    if (!named) return;
    SetY2(true);
    Construction();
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

  // The width the picture may take: the page's, less the page's margins and
  // the picture window's frame.
  function roomForPicture() {
    const page = getComputedStyle(document.body);
    const frame = getComputedStyle(canvas.closest(".window"));
    return Math.max(1, document.documentElement.clientWidth
      - parseFloat(page.marginLeft) - parseFloat(page.marginRight)
      - parseFloat(frame.borderLeftWidth) - parseFloat(frame.borderRightWidth));
  }

  // Whole device pixels per picture pixel, so the picture stays sharp: the
  // most that fit the width, at most the design's size (a picture pixel per
  // CSS pixel) and at least one. Where not even one device pixel per picture
  // pixel fits, the picture is shrunk to the width, smoothed.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const room = roomForPicture();
    const fits = Math.floor((room * ratio) / canvas.width);
    const shrunk = fits < 1;
    const scale = shrunk ? room / canvas.width : Math.max(1, Math.min(Math.floor(ratio), fits)) / ratio;
    canvas.classList.toggle("shrunk", shrunk);
    canvas.style.width = canvas.width * scale + "px";
    canvas.style.height = canvas.height * scale + "px";
  }

  // The computed bound's text, narrowed by the engine's rule as on the
  // desktop, a smaller size standing in for a narrower font; a text still
  // too wide at the narrowest ends in "…" (its text-overflow).
  const measure = document.createElement("canvas").getContext("2d");
  function fitReadout(element) {
    element.style.fontSize = "";
    const style = getComputedStyle(element);
    const size = parseFloat(style.fontSize);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const stretch = engine.FitStretch(room, measure.measureText(element.value).width);
    if (stretch < 100) element.style.fontSize = (size * stretch) / 100 + "px";
  }

  // The design's fonts may be missing: a caption is set smaller until it
  // fits its place.
  function fitText(element) {
    element.style.fontSize = "";
    let size = parseFloat(getComputedStyle(element).fontSize);
    while (element.scrollWidth > element.clientWidth && size > 6) {
      size -= 0.5;
      element.style.fontSize = size + "px";
    }
  }
  function fitCaptions() {
    for (const label of document.querySelectorAll("#Control_Panel .caption, #Control_Panel .notice"))
      fitText(label);
  }

  // Zooming, turning the device, or moving to another screen changes the
  // room for the picture or the device pixels per CSS pixel. Engines that
  // report the device-pixel box tell it directly; everywhere a resize of the
  // window, of the page's width (a scroll bar coming or going) and a change
  // of the screen's resolution tell it too.
  function watchScale() {
    window.addEventListener("resize", fitCanvas);
    if (typeof ResizeObserver === "function") {
      new ResizeObserver(fitCanvas).observe(document.documentElement);
      try {
        new ResizeObserver(fitCanvas).observe(canvas, { box: "device-pixel-content-box" });
      } catch (e) {
        // This engine knows no device-pixel box: the watches around suffice.
      }
    }
    watchResolution();
  }

  function watchResolution() {
    if (typeof window.matchMedia !== "function") return;
    const query = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    if (typeof query.addEventListener !== "function") return;
    query.addEventListener("change", () => {
      fitCanvas();
      watchResolution();
    }, { once: true });
  }

  function wire() {
    $("Start_Button").addEventListener("click", Construction);
    $("Exit_Button").addEventListener("click", exit);
    for (const edit of [edits.X1, edits.X2, edits.Y1])
      edit.addEventListener("blur", () => { if (leftControl()) SetY2(false); });
    for (const spin of Object.values(spins)) {
      spin.addEventListener("input", () => spinChanged(spin));
      spin.addEventListener("keydown", (event) => {
        keyHandled = performance.now();
        keyTime = event.timeStamp;
        if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
        event.preventDefault();
        step(spin, event.key === "ArrowUp" ? 1 : -1);
      });
      spin.addEventListener("keyup", () => { keyTime = null; });
      spin.addEventListener("blur", () => {
        if (leftControl()) setSpinText(spin, engine.SpinLeave(spin.value));
      });
    }
    // An arrow gives the focus to its edit and steps, repeating while held.
    for (const arrow of document.querySelectorAll(".spin .arrow")) {
      const spin = $(arrow.dataset.spin);
      const direction = Number(arrow.dataset.step);
      let timer = null;
      const stop = () => { clearTimeout(timer); timer = null; };
      const repeat = (delay) => {
        timer = setTimeout(() => {
          if (reporting) return stop();
          step(spin, direction);
          repeat(engine.SpinRepeatInterval());
        }, delay);
      };
      arrow.addEventListener("pointerdown", (event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        spin.focus();
        step(spin, direction);
        capturePointer(arrow, event);
        repeat(engine.SpinRepeatDelay());
      });
      for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
        arrow.addEventListener(type, stop);
    }
    wireTurn();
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

  // Turning the view on the picture: a drag with the main button, or the
  // arrow keys with the picture focused. The engine decides the angles; they
  // go into the spin edits as typing them would, and so redraw. Motion is
  // followed once a frame, at the latest position.
  function wireTurn() {
    let dragging = false, frame = null, latest = null;
    const showCursor = () => {
      canvas.classList.toggle("turnable", !dragging && engine.Turnable() === 1);
      canvas.classList.toggle("turning", dragging);
    };
    // An angle whose text already has the turned value keeps it as typed.
    const showTurn = () => {
      for (const [spin, angle] of [[spins.Alfa, engine.TurnedAlfa()], [spins.Beta, engine.TurnedBeta()]]) {
        const text = engine.TurnedText(spin.value, angle);
        if (text !== "") setSpinText(spin, text);
      }
    };
    const follow = () => {
      if (frame !== null) cancelAnimationFrame(frame);
      frame = null;
      if (!dragging || latest === null) return;
      engine.DragMove(latest.x, latest.y);
      showTurn();
      // A fault other than the projection's is reported: its box ends the drag.
      if (reporting || reports.length > 0) end();
    };
    const end = () => {
      if (!dragging) return;
      dragging = false;
      engine.DragRelease();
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
      engine.DragPress(spins.Alfa.value, spins.Beta.value, event.clientX, event.clientY);
      dragging = true;
      latest = null;
      showCursor();
    });
    // The cursor shows whether the picture can be grabbed yet.
    canvas.addEventListener("pointerenter", showCursor);
    canvas.addEventListener("pointermove", (event) => {
      if (!dragging) return showCursor();
      if (!event.isPrimary) return;
      latest = { x: event.clientX, y: event.clientY };
      if (frame === null) frame = requestAnimationFrame(follow);
    });
    canvas.addEventListener("pointerup", (event) => {
      if (!dragging || !event.isPrimary) return;
      latest = { x: event.clientX, y: event.clientY };
      follow();
      end();
    });
    for (const type of ["pointercancel", "lostpointercapture"]) canvas.addEventListener(type, end);
    // A long press of a finger or pen opens no menu over the picture.
    canvas.addEventListener("contextmenu", (event) => {
      if (pointerType !== "mouse") event.preventDefault();
    });
    const keys = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
    canvas.addEventListener("keydown", (event) => {
      if (!(event.key in keys) || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
        return;
      event.preventDefault();
      if (dragging || engine.Turnable() !== 1) return;
      keyHandled = performance.now();
      keyTime = event.timeStamp;
      engine.KeyTurnFrom(spins.Alfa.value, spins.Beta.value, keys[event.key]);
      showTurn();
    });
  }

  function ready(module) {
    engine = {
      SetDraw3D: module.cwrap("SetDraw3D", null, []),
      Construction: module.cwrap("Construction", "number", ["string", "string", "string", "string", "string", "string"]),
      ChangeView: module.cwrap("ChangeView", "number", ["string", "string"]),
      SetY2: module.cwrap("SetY2", "number", ["string", "string", "string"]),
      Y2Text: module.cwrap("Y2Text", "string", []),
      FaultText: module.cwrap("FaultText", "string", ["number"]),
      SpinStep: module.cwrap("SpinStep", "string", ["string", "number"]),
      SpinLeave: module.cwrap("SpinLeave", "string", ["string"]),
      SpinValueOf: module.cwrap("SpinValueOf", "number", ["string"]),
      SpinRepeatDelay: module._SpinRepeatDelay,
      SpinRepeatInterval: module._SpinRepeatInterval,
      FitStretch: module._FitStretch,
      PictureSvg: module.cwrap("PictureSvg", "string", []),
      CopiedMs: module._CopiedMs,
      Turnable: module._Turnable,
      DragPress: module.cwrap("DragPress", null, ["string", "string", "number", "number"]),
      DragMove: module._DragMove,
      DragRelease: module._DragRelease,
      KeyTurnFrom: module.cwrap("KeyTurnFrom", null, ["string", "string", "number"]),
      TurnedAlfa: module._TurnedAlfa,
      TurnedBeta: module._TurnedBeta,
      TurnedText: module.cwrap("TurnedText", "string", ["string", "number"]),
    };
    engine.SetDraw3D();
    const width = module._PictureWidthOf(), height = module._PictureHeightOf();
    picture = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, module._PicturePixels(), width * height * 4), width, height);
    context.putImageData(picture, 0, 0);
    wire();
    $("Loading").hidden = true;
    $("App").hidden = false;
    fitCanvas();
    watchScale();
    fitCaptions();
    fitReadout(edits.Y2);
    $("Start_Button").focus();
    if (window.QuiltmerePatches) window.QuiltmerePatches.ready(module, { start: Construction, show: showPicture, report });
    openLink();
    window.Quiltmere.ready = true;
  }

  // For scripts, tests and handlers added later (turning the view by
  // mouse or keys sets the angles through setSpinText).
  window.Quiltmere = { ready: false, setSpinText, timing };

  // The engine could not start: say so, and what the user can do, instead
  // of "starting" for ever.
  function startFailed(reason) {
    $("App").hidden = true;
    $("Loading").hidden = true;
    $("StartReason").textContent = reason;
    $("StartFailed").hidden = false;
    window.Quiltmere.failed = reason;
  }

  // The engine's runtime wraps what stopped it as "Aborted(reason). Build
  // with ... for more info.": the user is shown the reason alone.
  function engineStopped(error) {
    const text = String((error && error.message) || error)
      .replace(/\s*Build with -s ASSERTIONS=1 for more info\.?\s*$/, "")
      .replace(/^Aborted\(([\s\S]*)\)\.?$/, "$1")
      .replace(/^(?:Runtime)?Error: /, "");
    startFailed("The engine stopped while starting (" + text + ").");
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
