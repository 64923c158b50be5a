// The web build's figures in headless Chromium on a phone's screen: what a first visit transfers
// (gzip), the time to the first drawn frame, and the frame time of the busiest grid frame.
// Run with `make bench-web` (or `node bench/web/web-figures.js` after `make web`).
"use strict";
const fs = require("fs");
const zlib = require("zlib");
const path = require("path");
const h = require(path.join(__dirname, "..", "..", "tests", "web", "harness.js"));

const FIRST_VISIT_TARGET_KB = 400;
const LOADS = Number(process.env.GRIDFALL_WEB_LOADS || 5);
const MOVES = Number(process.env.GRIDFALL_WEB_MOVES || 40);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Every response of a first visit that crossed the network, as a server that compresses with gzip
// would send it: the page's own loads, the service worker's copies of them that the HTTP cache could
// not give (none, when the worker takes them from there), and the manifest and icon that an
// installing browser fetches.
async function firstVisitBytes(browser, url) {
  const { context, page } = await h.phone(browser);
  const bodies = [];
  context.on("response", (response) => {
    const from = response.request().serviceWorker() ? "worker" : "page";
    // A copy the HTTP cache gave the worker has no bytes on the wire.
    const crossed = from === "page" ? Promise.resolve(true) : response.request().sizes().then((sizes) => sizes.responseBodySize > 0);
    bodies.push(Promise.all([crossed, response.body()])
      .then(([wire, body]) => (wire ? [from, new URL(response.url()).pathname, body] : null))
      .catch(() => null));
  });
  await h.open(page, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  const files = [];
  const seen = new Set();
  for (const entry of await Promise.all(bodies)) {
    if (!entry) continue;
    const [from, name, found] = entry;
    seen.add(name);
    // The browser keeps no body of a worker's fetch for us; the worker fetched the file whole.
    const body = from === "worker" ? fs.readFileSync(path.join(h.SITE, name.endsWith("/") ? name + "index.html" : name)) : found;
    files.push({ from, name, raw: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length });
  }
  for (const name of ["/manifest.webmanifest", "/icons/icon-512.png"]) {
    if (seen.has(name)) continue;
    const body = fs.readFileSync(path.join(h.SITE, name));
    files.push({ from: "install", name, raw: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length });
  }
  await context.close();
  return files;
}

async function firstFrameMs(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const { context, page } = await h.phone(browser);
    await page.goto(url);
    await page.waitForFunction(() => window.gridfallFrames && window.gridfallFrames().firstFrameMs !== null);
    times.push(await page.evaluate(() => window.gridfallFrames().firstFrameMs));
    await context.close();
  }
  return times;
}

// Plays placements that fill the board and clear lines, and keeps the slowest frame seen while the
// game is in play: the clear waves, the particles and the refilled tray all land in those frames.
async function busiestGridFrame(browser, url) {
  const { context, page } = await h.phone(browser);
  await h.open(page, url);
  await h.settled(page);
  await page.evaluate(() => window.gridfallFramesReset());
  let moves = 0, cleared = 0, slowest = 0;
  for (; moves < MOVES; moves++) {
    const state = await h.settled(page);
    if (state.gameState !== "Playing") break;
    const options = [];
    state.tray.forEach((piece, slot) => {
      for (let r = 0; r < 10; r++) for (let c = 0; c < 10; c++) if (h.fits(state.board, piece.rows, c, r)) options.push([slot, c, r]);
    });
    if (!options.length) break;
    // Rows filled from the top left make lines clear often.
    const [slot, c, r] = options[0];
    const filled = state.board.join("").replace(/\./g, "").length;
    const after = await h.placeAt(page, slot, c, r);
    if (after.board.join("").replace(/\./g, "").length < filled) cleared++;
    slowest = Math.max(slowest, (await page.evaluate(() => window.gridfallFrames())).maxMs);
  }
  await context.close();
  return { moves, cleared, slowest };
}

(async () => {
  const site = await h.serve();
  const browser = await h.launch();
  try {
    const files = await firstVisitBytes(browser, site.url);
    let total = 0;
    console.log("first visit, per file (bytes raw -> gzip -9):");
    for (const file of files) {
      console.log(`  ${file.from.padEnd(8)} ${file.name.padEnd(24)} ${String(file.raw).padStart(9)} -> ${String(file.gzip).padStart(8)}`);
      total += file.gzip;
    }
    const kb = total / 1024;
    console.log(`first visit transferred (gzip): ${kb.toFixed(1)} KB (target at most ${FIRST_VISIT_TARGET_KB} KB) ${kb <= FIRST_VISIT_TARGET_KB ? "ok" : "OVER"}`);

    const frames = await firstFrameMs(browser, site.url);
    console.log(`time to the first drawn frame: median ${median(frames).toFixed(0)} ms over ${frames.length} loads (${frames.map((t) => t.toFixed(0)).join(", ")})`);

    const busy = await busiestGridFrame(browser, site.url);
    console.log(`busiest grid frame: ${busy.slowest.toFixed(1)} ms (${busy.moves} placements, ${busy.cleared} with cleared lines)`);
    process.exitCode = kb <= FIRST_VISIT_TARGET_KB ? 0 : 1;
  } finally {
    await browser.close();
    await site.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
