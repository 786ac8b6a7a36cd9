// The picture's size on the page, and the picture alone on the whole
// screen. The picture is always a whole number of device pixels per picture
// pixel (the engine's FitScale says which fits a room), so each picture
// pixel is a square block of one colour: in the page the largest at which
// all of it is seen without scrolling, beside the panel or below it, and
// never less than one CSS pixel per picture pixel where the width allows;
// at full screen the largest the screen holds, centred on the panel's grey.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  let engine = null;
  let canvas = null;
  let holder = null; // the element shown at full screen: the picture's box
  let scale = 0; // device pixels per picture pixel; 0 while shrunk
  // Full screen without the Fullscreen API: the picture's box fills the
  // window instead.
  let filling = false;

  const ratio = () => window.devicePixelRatio || 1;
  const px = (name, style) => parseFloat(style[name]) || 0;

  // The Fullscreen API, with the prefixed names of engines that have only
  // those; null where there is none.
  const screenApi = (() => {
    const element = document.documentElement;
    if (typeof element.requestFullscreen === "function" && document.fullscreenEnabled !== false)
      return { request: (e) => e.requestFullscreen(), exit: () => document.exitFullscreen(),
               element: () => document.fullscreenElement, change: "fullscreenchange" };
    if (typeof element.webkitRequestFullscreen === "function" && document.webkitFullscreenEnabled !== false)
      return { request: (e) => e.webkitRequestFullscreen(), exit: () => document.webkitExitFullscreen(),
               element: () => document.webkitFullscreenElement, change: "webkitfullscreenchange" };
    return null;
  })();

  function fullScreen() {
    return filling || (screenApi !== null && screenApi.element() === holder);
  }

  // The whole scale at which the picture fits W x H CSS pixels.
  const fits = (width, height) => engine.FitScale(width * ratio(), height * ratio());

  // Device pixels per picture pixel in the page: the larger of beside the
  // panel and below it, each with all of the picture in the window, and at
  // least what the width allows up to one CSS pixel per picture pixel (so a
  // phone's width decides, and a short window scrolls as before).
  function pageScale() {
    const root = document.documentElement;
    const body = getComputedStyle(document.body);
    const frame = getComputedStyle(holder.closest(".window"));
    const app = getComputedStyle($("App"));
    // The panel's window with the buttons under it.
    const column = $("Control_Panel").closest("#App > div").getBoundingClientRect();
    const caption = holder.previousElementSibling.getBoundingClientRect().height;
    const width = root.clientWidth - px("marginLeft", body) - px("marginRight", body)
      - px("borderLeftWidth", frame) - px("borderRightWidth", frame);
    const height = root.clientHeight - px("marginTop", body) - caption
      - px("borderTopWidth", frame) - px("borderBottomWidth", frame);
    const beside = fits(width - column.width - px("columnGap", app), height);
    const below = fits(width, height - column.height - px("rowGap", app));
    const wide = Math.min(Math.max(1, Math.floor(ratio())), fits(width, Infinity));
    return { scale: Math.max(beside, below, wide), width };
  }

  // Sizes the canvas for where it is shown: whole device pixels per picture
  // pixel or, in a page narrower than the picture in device pixels, shrunk
  // to the width and smoothed.
  function fit() {
    if (!engine) return;
    const style = canvas.style;
    let shrinkTo = null;
    if (fullScreen()) {
      const room = holder.getBoundingClientRect();
      scale = fits(room.width, room.height);
      // Smaller than the picture: shrunk to the room, at the top left.
      if (scale === 0) shrinkTo = Math.min(room.width, (room.height * canvas.width) / canvas.height);
      // Centred on whole device pixels, so no block is split.
      const r = ratio();
      const across = scale === 0 ? shrinkTo * r / canvas.width : scale;
      style.left = Math.floor((room.width * r - canvas.width * across) / 2) / r + "px";
      style.top = Math.floor((room.height * r - canvas.height * across) / 2) / r + "px";
    } else {
      const page = pageScale();
      scale = page.scale;
      if (scale === 0) shrinkTo = Math.max(1, page.width);
      style.left = style.top = "";
    }
    canvas.classList.toggle("shrunk", shrinkTo !== null);
    const across = shrinkTo !== null ? shrinkTo / canvas.width : scale / ratio();
    style.width = canvas.width * across + "px";
    style.height = canvas.height * across + "px";
    // The marks over the picture follow it (points.js).
    canvas.dispatchEvent(new Event("picturefit"));
  }

  function showState() {
    const on = fullScreen();
    holder.classList.toggle("whole-screen", on);
    document.documentElement.classList.toggle("filling", filling);
    $("FullScreen").setAttribute("aria-pressed", String(on));
    fit();
  }

  function enter() {
    const fill = () => {
      filling = true;
      showState();
    };
    if (screenApi === null) return fill();
    try {
      const asked = screenApi.request(holder);
      // An engine may refuse (no user gesture, a frame without the
      // permission): the window is filled instead.
      if (asked && typeof asked.then === "function") asked.catch(fill);
    } catch (e) {
      fill();
    }
  }

  function leave() {
    if (filling) {
      filling = false;
      showState();
    } else if (screenApi !== null && screenApi.element()) {
      const left = screenApi.exit();
      if (left && typeof left.catch === "function") left.catch(() => {});
    }
  }

  function toggle() {
    if (fullScreen()) leave();
    else enter();
    canvas.focus({ preventScroll: true });
  }

  // Zooming, turning the device, a new window size or moving to another
  // screen changes the room or the device pixels per CSS pixel. Engines
  // that report the device-pixel box tell it directly; everywhere a resize
  // of the window, of the page (a scroll bar coming or going) and a change
  // of the screen's resolution tell it too.
  function watch() {
    window.addEventListener("resize", fit);
    if (typeof ResizeObserver === "function") {
      new ResizeObserver(fit).observe(document.documentElement);
      try {
        new ResizeObserver(fit).observe(canvas, { box: "device-pixel-content-box" });
      } catch (e) {
        // This engine knows no device-pixel box: the watches around suffice.
      }
    }
    watchResolution();
  }

  function watchResolution() {
    if (typeof window.matchMedia !== "function") return;
    const query = window.matchMedia("(resolution: " + ratio() + "dppx)");
    if (typeof query.addEventListener !== "function") return;
    query.addEventListener("change", () => {
      fit();
      watchResolution();
    }, { once: true });
  }

  function ready(module) {
    engine = {
      FitScale: module._FitScale,
      PictureColumnAt: module._PictureColumnAt,
      PictureRowAt: module._PictureRowAt,
    };
    canvas = $("Image");
    holder = $("Picture");
    $("FullScreen").addEventListener("click", toggle);
    canvas.addEventListener("keydown", (event) => {
      if ((event.key !== "f" && event.key !== "F") || event.altKey || event.ctrlKey || event.metaKey)
        return;
      event.preventDefault();
      toggle();
    });
    document.addEventListener("keydown", (event) => {
      // An Escape the picture used (ending a point's move) is not for here.
      if (filling && event.key === "Escape" && !event.defaultPrevented) {
        event.preventDefault();
        leave();
      }
    });
    if (screenApi !== null) document.addEventListener(screenApi.change, showState);
    showState();
    watch();
  }

  // The picture pixel under a point of the window (CSS pixels, as a
  // pointer event's clientX and clientY give it): [column, row]; null while
  // the picture is shrunk.
  function pixelAt(x, y) {
    if (scale === 0) return null;
    const box = canvas.getBoundingClientRect();
    return [engine.PictureColumnAt((x - box.left) * ratio(), scale),
            engine.PictureRowAt((y - box.top) * ratio(), scale)];
  }

  window.QuiltmereScale = { ready, pixelAt, get scale() { return scale; }, get fullScreen() { return fullScreen(); } };
})();
