// Drives Firefox over WebDriver BiDi for the page tests (Debian has no
// geckodriver): one command per line on standard input, as JSON, one answer
// per line on standard output. tests/web/clients.py speaks it.
//
//   node tests/web/bidi_client.js FIREFOX_BINARY WIDTH HEIGHT
"use strict";
const readline = require("readline");
const puppeteer = require("puppeteer-core");

async function main() {
  const [binary, width, height] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: binary,
    headless: true,
    args: [`--width=${width}`, `--height=${height}`],
    defaultViewport: { width: Number(width), height: Number(height) },
  });
  // A tab of its own, brought to the front: Firefox's first tab never has
  // the focus here, and without it no focus or blur event fires, which the
  // page needs to tell leaving a control from going to another window.
  const [first] = await browser.pages();
  const page = await browser.newPage();
  await first.close();
  await page.bringToFront();
  // The centre of the element a CSS selector names, in the viewport.
  const at = async (selector, dx = 0, dy = 0) => {
    const box = await page.evaluate((s) => {
      const e = document.querySelector(s);
      e.scrollIntoView({ block: "nearest", inline: "nearest" });
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector);
    return { x: box.x + dx, y: box.y + dy };
  };
  // A script as the tests write it: a function body that reads arguments.
  const call = (script, args) =>
    `(function () { ${script}\n}).apply(null, ${JSON.stringify(args)})`;
  const commands = {
    async open({ url }) {
      await page.goto("about:blank");
      await page.goto(url);
    },
    async js({ script, args }) { return page.evaluate(call(script, args)); },
    async jsAsync({ script, args }) {
      return page.evaluate(`new Promise((done) => { ${call(script, [...args, "__done__"]).replace('"__done__"', "done")}; })`);
    },
    async keys({ keys }) {
      // Each item: a key name ("ArrowUp", "Tab"), "+Shift"/"-Shift" to hold
      // or let go of a modifier, or text to type.
      for (const key of keys) {
        const modifier = ["Shift", "Control", "Alt", "Meta"].includes(key.slice(1));
        if (modifier && key[0] === "+") await page.keyboard.down(key.slice(1));
        else if (modifier && key[0] === "-") await page.keyboard.up(key.slice(1));
        else if (key.length > 1 && /^[A-Z]/.test(key)) await page.keyboard.press(key);
        else await page.keyboard.type(key);
      }
    },
    async click({ selector }) {
      const p = await at(selector);
      await page.mouse.click(p.x, p.y);
    },
    // Mouse steps at offsets from the element's centre: ["down", x, y,
    // button], ["move", x, y], ["up", button].
    async pointer({ selector, steps }) {
      const centre = await at(selector);
      for (const [kind, ...rest] of steps) {
        if (kind === "up") {
          await page.mouse.up({ button: rest[0] });
          continue;
        }
        await page.mouse.move(centre.x + rest[0], centre.y + rest[1]);
        if (kind === "down") await page.mouse.down({ button: rest[2] });
      }
    },
    // Chooses the file at path in the file input, as its picker would.
    async setFile({ selector, path }) {
      const input = await page.$(selector);
      await input.uploadFile(path);
      await input.dispose();
    },
    async resize({ width, height }) { await page.setViewport({ width, height }); },
    async screenshot({ path }) { await page.screenshot({ path }); },
    async quit() { await browser.close(); },
  };
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const command = JSON.parse(line);
    let answer;
    try {
      answer = { value: (await commands[command.op](command)) ?? null };
    } catch (error) {
      answer = { error: String(error && error.stack || error) };
    }
    process.stdout.write(JSON.stringify(answer) + "\n");
    if (command.op === "quit") break;
  }
  process.exit(0);
}

main().catch((error) => {
  process.stdout.write(JSON.stringify({ error: String(error && error.stack || error) }) + "\n");
  process.exit(1);
});
