// The page's "Patches" section: the data set as the text of a patch file
// (pasted, edited or loaded from a file, and downloaded), the join factor K
// as a slider that redraws while it moves, and the data a link carries.
// Reading the text and the link's form are the engine's own C++; applied
// data are the panel's data set, and "Start" draws them; K moves through the
// panel's ChangeJoin.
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

  function showData() {
    $("PatchText").value = engine.PatchesText();
    edited = false;
    const k = engine.PatchesJoin();
    $("JoinSlider").value = String(Math.min(2, Math.max(0, k)));
    $("JoinValue").textContent = String(k);
  }

  // Reads the bytes as a patch file named Name; when they read, they are the
  // data set and "Start" draws from them. Otherwise the message says why and
  // nothing changes.
  function apply(bytes, name) {
    const limit = engine.PatchFileLimit() + 1;
    if (bytes.length > limit) bytes = bytes.subarray(0, limit);
    const outcome = engine.ApplyPatches(bytes, bytes.length, name);
    if (outcome !== 0) {
      say(engine.PatchesMessage());
      return false;
    }
    say("");
    showData();
    page.run("Start");
    return true;
  }

  function wire() {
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
      const k = Number($("JoinSlider").value);
      page.run("ChangeJoin", k);
      $("JoinValue").textContent = String(k);
      // The text follows K unless it holds edits not yet applied.
      if (!edited) showData();
    });
  }

  window.QuiltmerePatches = {
    ready(readyPage) {
      page = readyPage;
      const use = page.engineFunction;
      engine = {
        PatchFileLimit: use("PatchFileLimit", "number", []),
        ApplyPatches: use("ApplyPatches", "number", ["string", "number", "string"]),
        PatchesMessage: use("PatchesMessage", "string", []),
        PatchesText: use("PatchesText", "string", []),
        PatchesJoin: use("PatchesJoin", "number", []),
      };
      wire();
      showData();
    },
    // A link's data set was read: MESSAGE says why it did not, else is "".
    linkRead(message) {
      say(message);
      if (message === "") showData();
    },
  };
})();
