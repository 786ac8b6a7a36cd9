// Editing points on the page: the "Edit points" toggle, the point marks
// painted over the picture (on a canvas of their own laid over the
// picture's, so the picture stays the picture), what a screen reader hears
// of the selected point, and "Use the program's own points", Undo and Redo.
// Which points are marked, where, which is selected and what every event
// does are the panel's own C++ (TPanel).
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const image = $("Image");
  const overlay = $("Marks");
  const context = overlay.getContext("2d");
  // page.run runs a panel event and shows its outcome.
  let engine = null, page = null;
  let across = 0; // device pixels of the overlay per picture pixel

  // The overlay laid exactly over the picture, in device pixels.
  function place() {
    if (!engine) return;
    const box = image.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(box.width * ratio), height = Math.round(box.height * ratio);
    if (overlay.width !== width) overlay.width = width;
    if (overlay.height !== height) overlay.height = height;
    const style = overlay.style;
    style.left = image.offsetLeft + "px";
    style.top = image.offsetTop + "px";
    style.width = box.width + "px";
    style.height = box.height + "px";
    across = width / image.width;
    paint();
  }

  // The marks to show, from the engine: X, Y, 0xRRGGBB and kind (1 a
  // point the join sets, 2 the selected point) for each, in a row.
  function markTable() {
    // Filling the table may grow the engine's memory: its buffer is taken after.
    const count = engine.PointMarks();
    return new Float64Array(engine.memory(), engine.MarkTable(), 4 * count);
  }

  // The marks as the engine gives them, whole device pixels of the overlay
  // (the desktop paints the same): a data point a hollow square, the
  // selected one filled, a point the join sets a hollow circle, each with a
  // white rim.
  function paint() {
    context.clearRect(0, 0, overlay.width, overlay.height);
    const count = engine.MarkRuns(across, window.devicePixelRatio || 1);
    // Without marks the layer is not shown at all: the picture is then
    // composed exactly as without it.
    if (overlay.hidden !== (count === 0)) overlay.hidden = count === 0;
    // Filling the table may grow the engine's memory: its buffer is taken after.
    const runs = new Int32Array(engine.memory(), engine.RunTable(), 4 * count);
    let colour = -1;
    for (let r = 0; r < 4 * count; r += 4) {
      if (runs[r + 3] !== colour) {
        colour = runs[r + 3];
        context.fillStyle = "#" + colour.toString(16).padStart(6, "0");
      }
      context.fillRect(runs[r], runs[r + 1], runs[r + 2], 1);
    }
  }

  // What an outcome changed here: the marks, what is said, the toggle (the
  // E key turns it too), why nothing can be grabbed yet, Undo and Redo.
  function shown(outcome) {
    if (outcome.picture || outcome.marks) paint();
    if (outcome.announcement !== "") $("PointSaid").textContent = outcome.announcement;
    const editing = engine.Editing() === 1;
    $("EditPoints").checked = editing;
    $("EditNotYet").hidden = !editing || engine.PointsGrabbable() === 1;
    $("UndoEdit").disabled = engine.CanUndo() !== 1;
    $("RedoEdit").disabled = engine.CanRedo() !== 1;
  }

  window.QuiltmerePoints = {
    ready(readyPage, module) {
      page = readyPage;
      const number = (name) => page.engineFunction(name, "number", []);
      engine = {
        PointMarks: number("PointMarks"),
        MarkTable: number("MarkTable"),
        MarkRuns: page.engineFunction("MarkRuns", "number", ["number", "number"]),
        RunTable: number("RunTable"),
        Editing: number("Editing"),
        PointsGrabbable: number("PointsGrabbable"),
        CanUndo: number("CanUndo"),
        CanRedo: number("CanRedo"),
        memory: () => module.HEAPU8.buffer,
      };
      const edit = page.design.edit;
      $("EditLabel").textContent = edit.toggle;
      $("EditHelp").textContent = edit.help;
      $("EditNotYet").textContent = edit.notYet;
      $("OwnPoints").textContent = edit.ownPoints;
      $("UndoEdit").textContent = edit.undo;
      $("RedoEdit").textContent = edit.redo;
      $("EditPoints").setAttribute("aria-keyshortcuts", edit.keys.toggle);
      $("UndoEdit").setAttribute("aria-keyshortcuts", edit.keys.undo);
      $("RedoEdit").setAttribute("aria-keyshortcuts", edit.keys.redo);
      $("EditPoints").addEventListener("change", () => page.run("SetEditing", $("EditPoints").checked ? 1 : 0));
      $("OwnPoints").addEventListener("click", () => page.run("UseOwnPoints"));
      $("UndoEdit").addEventListener("click", () => page.run("Undo"));
      $("RedoEdit").addEventListener("click", () => page.run("Redo"));
      // The picture's size or place changed (scale.js).
      image.addEventListener("picturefit", place);
      place();
    },
    shown,
    // For scripts and tests: the marks shown, each [X, Y, 0xRRGGBB, kind].
    marks() {
      const table = markTable();
      return Array.from({ length: table.length / 4 }, (_, m) => Array.from(table.subarray(4 * m, 4 * m + 4)));
    },
  };
})();
