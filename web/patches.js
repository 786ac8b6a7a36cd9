// The page's "Patches" section: the data set as the text of a patch file
// (pasted, edited or loaded from a file, and downloaded), the join factor K
// as a slider that redraws while it moves, and the data a link carries.
// Reading the text and the link are the engine's own C++; applied data are
// the panel's data set (TPanel::UseData), drawn at once once "Start" has
// built the grids; K moves through the panel's ChangeJoin.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  // page.run runs a panel event and shows its outcome; page.download hands
  // a file to the browser; page.engineFunction gives the module's functions.
  let engine = null, page = null;
  // The text shows the data in use until the user edits it.
  let edited = false;

  function say(message) {
    $("PatchMessage").textContent = message;
  }

  // The data set in use: its text, unless the text holds edits not yet
  // applied, and its K.
  function showData() {
    if (!edited) $("PatchText").value = engine.PatchesText();
    const k = engine.PatchesJoin();
    const join = page.design.join;
    $("JoinSlider").value = String(Math.min(join.max, Math.max(join.min, k)));
    $("JoinValue").textContent = String(k);
  }

  // Reads the bytes as a patch file named Name; when they read, they are the
  // data set, drawn at once once "Start" has built the grids. Otherwise the
  // message says why and nothing changes.
  function apply(bytes, name) {
    const outcome = JSON.parse(engine.ApplyPatches(page.upTo(bytes, engine.PatchFileLimit()), name));
    say(outcome.refused);
    // The applied text is shown as the data set prints.
    if (outcome.data) edited = false;
    page.show(outcome);
  }

  function wire() {
    const join = page.design.join;
    for (const limit of ["min", "max", "step"]) $("JoinSlider")[limit] = String(join[limit]);
    $("JoinLabel").textContent = join.label;
    $("JoinHelp").textContent = join.help;
    $("PatchText").addEventListener("input", () => { edited = true; });
    $("ApplyPatches").addEventListener("click", () =>
      apply(new TextEncoder().encode($("PatchText").value), "text"));
    $("PatchFile").addEventListener("change", async () => {
      const file = $("PatchFile").files[0];
      if (!file) return;
      const limit = engine.PatchFileLimit() + 1;
      const bytes = new Uint8Array(await file.slice(0, limit).arrayBuffer());
      $("PatchFile").value = "";
      apply(bytes, file.name);
    });
    $("SavePatches").addEventListener("click", () =>
      page.download(new Blob([engine.PatchesText()], { type: "text/plain" }), "quiltmere-patches.txt"));
    $("JoinSlider").addEventListener("input", () => {
      page.run("ChangeJoin", Number($("JoinSlider").value));
      showData();
    });
  }

  window.QuiltmerePatches = {
    ready(readyPage) {
      page = readyPage;
      const use = page.engineFunction;
      engine = {
        PatchFileLimit: use("PatchFileLimit", "number", []),
        ApplyPatches: use("ApplyPatches", "string", ["bytes", "string"]),
        PatchesText: use("PatchesText", "string", []),
        PatchesJoin: use("PatchesJoin", "number", []),
      };
      wire();
      showData();
    },
    // The data set changed (an applied text, a moved point, undo or redo).
    dataChanged: showData,
    // A link that names a data set was opened: MESSAGE says why it did not
    // read, else is "".
    linkRead(message) {
      say(message);
      // Its data replace the text (the page shows them as they change).
      if (message === "") edited = false;
    },
  };
})();
