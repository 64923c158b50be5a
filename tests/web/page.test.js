// The game's page in Chromium on a phone's screen: drawing, touch, saves across reloads and hidden
// pages, a hidden page standing the falling-block game still, offline play, two fingers, and sound only after the first tap.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const h = require("./harness.js");

// Without a web build there is nothing to test; CI always has one and must not skip.
const built = fs.existsSync(path.join(h.SITE, "sw.js"));
if (!built && process.env.CI) throw new Error("no web build in " + h.SITE + " (make web)");
const options = { skip: !built && "no web build (make web)", timeout: 120000 };

let browser;
before(async () => { if (built) browser = await h.launch(); });
after(async () => { if (browser) await browser.close(); });

// Opens the game in a fresh phone context on a server of its own, both closed when the test ends;
// with `toGame` false it stays on the main menu, untouched.
async function fresh(t, toGame = true) {
  const site = await h.serve();
  const { context, page } = await h.phone(browser);
  t.after(async () => {
    await context.close();
    await site.close();
  });
  const state = await h.open(page, site.url, toGame ? undefined : null);
  return { site, context, page, state };
}

// The colours under the given page points, read from a screenshot of the page.
async function pixelsAt(page, points) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async ({ png, points }) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const scale = image.width / innerWidth;
    return points.map((p) => Array.from(context.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data));
  }, { png, points });
}

const saturation = ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b);

test("the page fills the phone's screen at its pixel ratio and draws the board and the tray", options, async (t) => {
  const { site, context, page, state } = await fresh(t);
  const canvas = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
  assert.deepEqual(canvas, { width: 1080, height: 1920 });
  const mapping = await h.screenMapping(page);
  const cells = state.cells;
  const piece = (await h.settled(page)).tray[0];
  const centre = h.toPage(mapping, piece.x, piece.y);
  const around = [];
  for (let dx = -24; dx <= 24; dx += 8) for (let dy = -24; dy <= 24; dy += 8) around.push({ x: centre.x + dx, y: centre.y + dy });
  const [freeCell, corner, ...trayPixels] = await pixelsAt(page, [
    h.toPage(mapping, cells.x + 4 * cells.dx, cells.y + 4 * cells.dy), { x: 2, y: 2 }, ...around,
  ]);
  const trayCell = trayPixels.reduce((best, p) => (saturation(p) > saturation(best) ? p : best));
  assert.notDeepEqual(freeCell, corner, "a free board cell stands out from the background");
  assert.ok(saturation(trayCell) > 60, "the tray piece is drawn in colour: " + trayCell);
  assert.ok(saturation(freeCell) < 40, "a free board cell is grey: " + freeCell);
  assert.deepEqual(page.errors, []);
});

test("a piece dragged by touch lands on the cells the finger aimed at", options, async (t) => {
  const { site, context, page } = await fresh(t);
  const piece = (await h.settled(page)).tray[0];
  const after = await h.placeAt(page, 0, 2, 3);
  const landed = after.board.map((line, r) => [...line].map((cell, c) => (cell === "." ? null : [c, r])).filter(Boolean)).flat();
  const expected = [];
  piece.rows.forEach((line, y) => [...line].forEach((cell, x) => { if (cell === "#") expected.push([2 + x, 3 + y]); }));
  assert.deepEqual(landed.sort(), expected.sort());
  assert.ok(after.pointsScored > 0);
  assert.equal(after.tray.length, 2);
});

test("two fingers freeze the hand until one is lifted", options, async (t) => {
  const { site, context, page } = await fresh(t);
  const mapping = await h.screenMapping(page);
  const state = await h.settled(page);
  const press = h.toPage(mapping, state.tray[0].x, state.tray[0].y);
  await h.touch(page, "touchStart", [{ ...press, id: 1 }]);
  await h.frames(page, 2);
  await h.touch(page, "touchStart", [{ ...press, id: 1 }, { x: 20, y: 20, id: 2 }]);
  const held = (await h.settled(page)).tray[0];
  // Far across the board: a piece that followed would move hundreds of pixels, not the few that
  // the end of its lifting ease may still add.
  await h.touch(page, "touchMove", [{ x: 180, y: 250, id: 1 }, { x: 20, y: 20, id: 2 }]);
  const frozen = await h.settled(page);
  const moved = Math.hypot(frozen.tray[0].x - held.x, frozen.tray[0].y - held.y);
  assert.ok(moved < 10, "the piece does not follow either finger; it moved " + moved + " pixels");
  await h.touch(page, "touchEnd", []);
  const released = await h.settled(page);
  assert.deepEqual(released.board, state.board, "nothing was placed");
  assert.equal(released.tray.length, 3);
});

test("a hidden page saves, and a reload resumes the game and keeps the best score", options, async (t) => {
  const { site, context, page } = await fresh(t);
  const over = await h.playToGameOver(page);
  assert.ok(over.bestScore > 0 && over.bestScore === over.pointsScored);
  const flushed = (await page.evaluate(() => window.gridfallStorage())).flushes;

  // Hidden, the game must store the best score without being closed; a second tab then finds it.
  await h.hide(page);
  await h.waitForFlushes(page, flushed + 1);
  const other = await context.newPage();
  const second = await h.open(other, site.url);
  assert.equal(second.bestScore, over.bestScore);
  await page.close();

  // A game in progress comes back after a reload, exactly as it was.
  const placed = await h.placeAt(other, 0, 0, 0);
  await h.waitForFlushes(other, 1);
  const resumed = await h.settled(other).then(() => h.open(other)).then(() => h.settled(other));
  assert.deepEqual(resumed.board, placed.board);
  assert.deepEqual(resumed.tray.map((p) => p.rows), placed.tray.map((p) => p.rows));
  assert.equal(resumed.pointsScored, placed.pointsScored);
  assert.equal(resumed.bestScore, over.bestScore);
});

test("a hidden page stands the falling-block game still, and shown again it plays on", options, async (t) => {
  const { page } = await fresh(t, false);
  await h.pressButton(page, "ButtonPlayTumble", h.phoneTap);
  const top = (d) => Math.min(...d.piece.cells.map((cell) => cell[0]));
  const playing = await h.waitForDump(page, (d) => d.scene === "MainTumbleGame" && d.isPaused === false && d.piece);
  await h.waitForDump(page, (d) => top(d) > top(playing));
  await h.hide(page);
  const hidden = await h.dump(page);
  await page.waitForTimeout(1500);  // more than three fall steps
  const still = await h.dump(page);
  assert.deepEqual(still.piece, hidden.piece);
  assert.deepEqual(still.well, hidden.well);
  await h.show(page);
  await h.waitForDump(page, (d) => top(d) > top(still));
});

test("after one visit the game loads and plays with the network off", options, async (t) => {
  const { site, context, page } = await fresh(t);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await site.close();
  await h.open(page);
  const after = await h.placeAt(page, 0, 5, 5);
  assert.ok(after.pointsScored > 0, "a piece was placed offline");
});

test("sound starts only after the first tap", options, async (t) => {
  const { site, context, page } = await fresh(t, false);
  const silent = await page.evaluate(() => window.gridfallSound());
  assert.equal(silent.unlocked, false);
  assert.ok(silent.states.length > 0 && silent.states.every((state) => state === "suspended"), JSON.stringify(silent));
  await h.touch(page, "touchStart", [{ x: 180, y: 600 }]);
  await h.touch(page, "touchEnd", []);
  await page.waitForFunction(() => window.gridfallSound().states.every((state) => state === "running"));
  assert.equal((await page.evaluate(() => window.gridfallSound())).unlocked, true);
});

test("on a desktop browser the mouse drags pieces, and the page asks for no full screen or pointer lock", options, async (t) => {
  const site = await h.serve();
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  t.after(async () => {
    await context.close();
    await site.close();
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(site.url);
  // Until the game has started, the canvas keeps the browser's default 300 × 150; its size is read
  // once the menu is up.
  await h.waitForDump(page, (d) => d.scene === "MainMenuScene");
  // The game keeps its upright shape in the middle of the wide canvas, with bars beside it.
  const canvas = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
  const left = (canvas.width - Math.round((canvas.height * 9) / 16)) / 2;
  const toPage = (x, y) => ({ x: left + x, y: canvas.height - y });
  // The mouse alone takes it from the menu into a game.
  await h.open(page, false, async (p, x, y) => {
    const at = toPage(x, y);
    await p.mouse.click(at.x, at.y, { delay: 50 });
  });
  const state = await h.settled(page);
  const piece = toPage(state.tray[0].x, state.tray[0].y);
  // The piece rides about two cells above the pointer: aimed at row 7, even a piece five cells tall
  // lands inside the board.
  const board = toPage(state.cells.x + 4 * state.cells.dx, state.cells.y + 7 * state.cells.dy);
  await page.mouse.move(piece.x, piece.y);
  await page.mouse.down();
  await page.mouse.move(board.x, board.y, { steps: 8 });
  await page.mouse.up();
  const after = await h.settled(page);
  assert.ok(after.pointsScored > 0, "the piece was placed: " + JSON.stringify(state.tray[0].rows));
  const asked = await page.evaluate(() => ({ fullScreen: document.fullscreenElement, pointerLock: document.pointerLockElement }));
  assert.deepEqual(asked, { fullScreen: null, pointerLock: null });
  assert.deepEqual(errors, []);
});

test("a phone held sideways gets the turn-your-phone card and the game goes to the background", options, async (t) => {
  const { page } = await fresh(t);
  const shown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  assert.equal(await shown(), false);
  const flushed = (await page.evaluate(() => window.gridfallStorage())).flushes;
  await page.setViewportSize({ width: 640, height: 360 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  const card = await page.evaluate(() => {
    const box = document.getElementById("turn").getBoundingClientRect();
    return { width: box.width, height: box.height, text: document.getElementById("turn").textContent };
  });
  assert.deepEqual([card.width, card.height], [640, 360], "the card covers the whole page");
  assert.match(card.text, /Turn your phone/);
  await h.waitForFlushes(page, flushed + 1);  // saved as on going to the background
  await page.setViewportSize({ width: 360, height: 640 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display === "none");
  assert.deepEqual(page.errors, []);
});
