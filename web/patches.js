// The page's "Patches" section: the data set as the text of a patch file
// (pasted, edited or loaded from a file, and downloaded), the join factor K
// as a slider that redraws while it moves, and the data in a link. Reading
// the text, the join and the link's form are the engine's own C++; applying
// data does what "Start" does.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  let module = null, engine = null, page = null;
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
    const at = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, at);
    const outcome = engine.ApplyPatches(at, bytes.length, name);
    module._free(at);
    if (outcome !== 0) {
      say(engine.PatchesMessage());
      return false;
    }
    say("");
    showData();
    page.start();
    return true;
  }

  function download() {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([engine.PatchesText()], { type: "text/plain" }));
    link.download = "quiltmere-patches.txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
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
    $("SavePatches").addEventListener("click", download);
    $("JoinSlider").addEventListener("input", () => {
      const k = Number($("JoinSlider").value);
      const outcome = engine.ChangeJoin(k);
      $("JoinValue").textContent = String(k);
      // The text follows K unless it holds edits not yet applied.
      if (!edited) showData();
      page.show();
      page.report(outcome);
    });
  }

  window.QuiltmerePatches = {
    ready(readyModule, readyPage) {
      module = readyModule;
      page = readyPage;
      engine = {
        PatchFileLimit: module._PatchFileLimit,
        ApplyPatches: module.cwrap("ApplyPatches", "number", ["number", "number", "string"]),
        PatchesMessage: module.cwrap("PatchesMessage", "string", []),
        PatchesText: module.cwrap("PatchesText", "string", []),
        PatchesJoin: module._PatchesJoin,
        ChangeJoin: module._ChangeJoin,
        LinkJoin: module.cwrap("LinkJoin", "string", []),
        LinkPoints: module.cwrap("LinkPoints", "string", []),
        ApplyLink: module.cwrap("ApplyLink", "number", ["string", "string"]),
      };
      wire();
      showData();
    },
    // The link's fields for the data set: none for the program's own at K = 1.
    linkFields() {
      const fields = [];
      const k = engine.LinkJoin(), points = engine.LinkPoints();
      if (k !== "") fields.push(["join", k]);
      if (points !== "") fields.push(["patches", points]);
      return fields;
    },
    // Takes a link's data set. True when the link names one, false when it
    // does not read (the message says why), null when it names none.
    openLink(params) {
      if (!params.has("join") && !params.has("patches")) return null;
      const outcome = engine.ApplyLink(params.get("patches") || "", params.get("join") || "");
      if (outcome !== 0) {
        say(engine.PatchesMessage());
        return false;
      }
      say("");
      showData();
      return true;
    },
  };
})();
