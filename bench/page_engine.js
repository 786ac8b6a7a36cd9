// The page's engine alone, without a browser: the module built for Node
// (bash scripts/build-page.sh DIR node) turned through N angles, as the
// page's spin edit turns it, and its time per redraw split into the
// engine's event and drawing and its copy of the bitmap into RGBA bytes.
//
//   node bench/page_engine.js DIR [N]
"use strict";
const fs = require("fs");
const path = require("path");

const dir = path.resolve(process.argv[2] || "build-node");
const count = Number(process.argv[3] || 3000);
require(path.join(dir, "engine.js"))({ wasmBinary: fs.readFileSync(path.join(dir, "engine.wasm")) })
  .then((engine) => {
    const typed = engine.cwrap("Typed", "string", ["string", "string"]);
    engine.cwrap("SetDraw3D", null, [])();
    engine.cwrap("Start", "string", [])();
    const turn = (n) => {
      for (let i = 0; i < n; ++i) typed("SpinEditAlfa", String(20 + (i % 40)));
    };
    turn(200); // warm up
    const copied = engine.cwrap("CopiedMs", "number", []);
    const copyBefore = copied();
    const begun = performance.now();
    turn(count);
    const whole = (performance.now() - begun) / count;
    const copy = (copied() - copyBefore) / count;
    console.log(`${count} redraws: ${whole.toFixed(4)} ms each, of it the copy into RGBA ` +
                `${copy.toFixed(4)} ms and the event and drawing ${(whole - copy).toFixed(4)} ms`);
  });
