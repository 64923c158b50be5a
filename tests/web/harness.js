// The browser tests' harness: a static server for the built page on a free loopback port, and
// Debian's Chromium started by playwright-core with a phone's screen (360 × 640 at pixel ratio 3).
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const SITE = path.resolve(process.env.GRIDFALL_SITE || path.join(__dirname, "..", "..", "build-web", "site"));
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".json": "application/json",
};

// Serves SITE on 127.0.0.1 at a free port, or at `port` again (the same origin, so the page's storage
// and service worker stay). Paths are resolved inside SITE only.
function serve(port = 0, root = SITE) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const bound = server.address().port;
      resolve({ url: `http://127.0.0.1:${bound}/`, port: bound,
                close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
    });
  });
}

// Chromium from the GRIDFALL_CHROMIUM setting, else the one on PATH.
function chromiumPath() {
  if (process.env.GRIDFALL_CHROMIUM) return process.env.GRIDFALL_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(folder, "chromium");
    if (folder && fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no chromium on PATH (scripts/install-deps installs Debian's) and GRIDFALL_CHROMIUM is not set");
}

// Phones refuse sound before a tap; the autoplay flag makes Chromium behave the same. The network
// flags keep Chromium from calling out of this machine on its own.
async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
    args: ["--autoplay-policy=user-gesture-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
  });
}

async function phone(browser) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(String(error)));
  page.on("console", (message) => { if (message.type() === "error") page.errors.push(message.text()); });
  return { context, page };
}

// Opens the page (or reloads it) and waits for the main menu; with `tap` (a function of a game
// screen point) it goes on as a player does: Play, Classic, past a first game's hat help, until the
// grid game is dealt.
async function open(page, url, tap = phoneTap) {
  if (url) await page.goto(url);
  else if (url !== false) await page.reload();  // false: the page is open already
  const menu = await waitForDump(page, (dump) => dump.scene === "MainMenuScene");
  if (!tap) return menu;
  await pressButton(page, "ButtonPlay", tap);
  await pressButton(page, "ButtonClassic", tap);
  const dealt = (dump) => dump.scene === "GameScene" && dump.tray.length > 0;
  let game = await waitForDump(page, dealt);
  for (let page2 = 0; page2 < 2 && game.screens.some((s) => s.name === "CanvasMagicHatTutorial"); ++page2) {
    await pressButton(page, "ButtonNextPage", tap);
    game = await dump(page);
  }
  return waitForDump(page, (dump) => dealt(dump) && dump.screens.length === 0);
}

function shownButton(dump, name) {
  for (const screen of dump.screens || []) for (const button of screen.buttons) if (button.name === name) return button;
  return null;
}

// Waits until the named button stands still on screen (its screen has come to rest), then taps it.
async function pressButton(page, name, tap) {
  let last = null;
  const rest = await waitForDump(page, (dump) => {
    const button = shownButton(dump, name);
    const still = button && last && last.frame < dump.frame && last.x === button.x && last.y === button.y;
    last = button && { frame: dump.frame, x: button.x, y: button.y };
    return still;
  });
  const button = shownButton(rest, name);
  await tap(page, button.x, button.y);
}

// A tap of one finger at a point of the game's screen, on a phone whose screen is the game's.
async function phoneTap(page, x, y) {
  const at = toPage(await screenMapping(page), x, y);
  await touch(page, "touchStart", [at]);
  await page.waitForTimeout(50);
  await touch(page, "touchEnd", []);
}

async function dump(page) {
  const text = await page.evaluate(() => window.gridfallDump && window.gridfallDump());
  return text ? JSON.parse(text) : null;
}

async function waitForDump(page, test, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page).catch(() => null);
    if (last && test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error("the game never reached the expected state; last dump: " + JSON.stringify(last));
}

// Touch events through the browser's own input pipeline, as a phone sends them. Points are in
// CSS pixels from the top-left of the page.
async function touch(page, type, points) {
  // One session per page: the browser keeps the fingers that are down per session.
  if (!page.touchSession) page.touchSession = await page.context().newCDPSession(page);
  await page.touchSession.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id === undefined ? i : p.id })),
  });
}

module.exports = { SITE, serve, launch, phone, open, dump, waitForDump, touch, pressButton };

// --- Playing the grid game through the page's touches ---

// Screen pixels of the game (origin at the bottom-left) to CSS pixels of the page (origin at the
// top-left). The phone's screen has the game's own shape, so the game area is the whole canvas.
async function screenMapping(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const rect = canvas.getBoundingClientRect();
    return { height: canvas.height, ratio: canvas.width / rect.width };
  });
}
function toPage(mapping, x, y) {
  return { x: x / mapping.ratio, y: (mapping.height - y) / mapping.ratio };
}

async function frames(page, count) {
  const start = (await dump(page)).frame;
  await waitForDump(page, (d) => d.frame >= start + count);
}

// Waits until the tray's pieces have stopped moving (they slide in when dealt).
async function settled(page) {
  let last = await dump(page);
  for (let i = 0; i < 100; i++) {
    await frames(page, 3);
    const now = await dump(page);
    if (JSON.stringify(now.tray) === JSON.stringify(last.tray) && JSON.stringify(now.board) === JSON.stringify(last.board)) return now;
    last = now;
  }
  return last;
}

function fits(board, rows, column, row) {
  for (let y = 0; y < rows.length; y++)
    for (let x = 0; x < rows[y].length; x++) {
      if (rows[y][x] !== "#") continue;
      const r = row + y, c = column + x;
      if (r < 0 || r >= board.length || c < 0 || c >= board[r].length || board[r][c] !== ".") return false;
    }
  return true;
}

// Drags the piece in tray slot `slot` with one finger so that its top-left cell lands on board
// cell [column, row]: press on the piece, move a little to learn how far the game lifts it above
// the finger, then move to where the piece stands over the cell, and lift. Answers the dump after.
async function placeAt(page, slot, column, row) {
  const mapping = await screenMapping(page);
  const before = await settled(page);
  const piece = before.tray[slot];
  const press = toPage(mapping, piece.x, piece.y);
  await touch(page, "touchStart", [press]);
  await frames(page, 2);
  const probe = { x: press.x, y: press.y - 30 };
  await touch(page, "touchMove", [probe]);
  const lifted = (await settled(page)).tray[slot];
  const lift = { x: lifted.x - probe.x * mapping.ratio, y: lifted.y - (mapping.height - probe.y * mapping.ratio) };
  const cells = before.cells;
  const width = piece.rows[0].length, height = piece.rows.length;
  const target = { x: cells.x + cells.dx * (column + (width - 1) / 2), y: cells.y + cells.dy * (row + (height - 1) / 2) };
  const finger = toPage(mapping, target.x - lift.x, target.y - lift.y);
  await touch(page, "touchMove", [finger]);
  await frames(page, 2);
  await touch(page, "touchEnd", []);
  return settled(page);
}

// Places pieces where they fit, in random spots, until the game is over.
async function playToGameOver(page, limit = 150) {
  for (let move = 0; move < limit; move++) {
    const state = await settled(page);
    if (state.gameState === "GameOver") return state;
    const options = [];
    state.tray.forEach((piece, slot) => {
      for (let r = 0; r < 10; r++) for (let c = 0; c < 10; c++) if (fits(state.board, piece.rows, c, r)) options.push([slot, c, r]);
    });
    if (!options.length) {
      await frames(page, 10);
      continue;
    }
    const [slot, c, r] = options[Math.floor(Math.random() * options.length)];
    await placeAt(page, slot, c, r);
  }
  throw new Error("no game over after " + limit + " moves");
}

async function waitForFlushes(page, atLeast) {
  const end = Date.now() + 10000;
  while (Date.now() < end) {
    const storage = await page.evaluate(() => window.gridfallStorage());
    if (storage.flushes >= atLeast && !storage.flushing) return storage;
    await page.waitForTimeout(50);
  }
  throw new Error("the data was not stored");
}

// Headless Chromium shows every page, even behind another tab, so hiding is told to the page the
// way the browser tells it: the visibility reads "hidden" and the change event fires.
async function hide(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

// Shown again: the visibility reads "visible" once more.
async function show(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

Object.assign(module.exports, { hide, show, phoneTap, screenMapping, toPage, frames, settled, fits, placeAt, playToGameOver, waitForFlushes });
