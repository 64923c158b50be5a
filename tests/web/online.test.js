// The page served by gridfall-server plays online with that server; from a plain file server, and
// with a settings file that says so, it keeps the local board.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const h = require("./harness.js");

const built = fs.existsSync(path.join(h.SITE, "sw.js"));
if (!built && process.env.CI) throw new Error("no web build in " + h.SITE + " (make web)");
const SERVER = process.env.GRIDFALL_SERVER_BINARY;
const skip = (!built && "no web build (make web)") || (!SERVER && "no gridfall-server (GRIDFALL_SERVER_BINARY)");
const options = { skip, timeout: 600000 };

let browser;
before(async () => { if (!skip) browser = await h.launch(); });
after(async () => { if (browser) await browser.close(); });

// gridfall-server with its own SQLite store, serving the built page, on a free loopback port it
// picks itself; stopped (and its store removed) when the test ends.
async function startServer(t) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "gridfall-web-online-"));
  const server = spawn(SERVER, ["--host", "127.0.0.1", "--port", "0", "--store", "sqlite:" + path.join(directory, "scores.db"),
                                "--web", h.SITE], { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  t.after(async () => {
    if (server.exitCode === null) {
      const gone = new Promise((done) => server.once("exit", done));
      server.kill("SIGTERM");
      await gone;
    }
    fs.rmSync(directory, { recursive: true, force: true });
  });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("gridfall-server did not start: " + log)), 20000);
    server.stderr.on("data", (chunk) => {
      log += chunk;
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(log);
      if (found) {
        clearTimeout(timer);
        resolve(found[1] + "/");
      }
    });
    server.once("exit", (code) => reject(new Error("gridfall-server ended with " + code + ": " + log)));
  });
  return url;
}

async function freshPhone(t) {
  const { context, page } = await h.phone(browser);
  t.after(() => context.close());
  return page;
}

const pageServer = (page) => page.evaluate(() => gridfallHost.pageServer);

test("the page from gridfall-server signs in there, and a finished game is ranked on it", options, async (t) => {
  const url = await startServer(t);
  const page = await freshPhone(t);
  await page.goto(url);
  await h.waitForDump(page, (dump) => dump.scene === "MainMenuScene" && dump.signInAsked);
  assert.equal(await pageServer(page), url.replace(/\/$/, ""));
  await h.pressButton(page, "ButtonSignIn", phoneTap);
  await h.waitForDump(page, (dump) => dump.signedIn && !dump.signInAsked);

  await h.open(page, false);
  const end = await h.playToGameOver(page);
  assert.ok(end.pointsScored > 0);
  // The server replays the report before it ranks it.
  const deadline = Date.now() + 20000;
  let board;
  do {
    board = await (await fetch(url + "api/leaderboards/classic?limit=100")).json();
    if (board.entries.some((entry) => entry.score === end.pointsScored)) break;
    await new Promise((done) => setTimeout(done, 200));
  } while (Date.now() < deadline);
  assert.ok(board.entries.some((entry) => entry.score === end.pointsScored),
            "score " + end.pointsScored + " ranked: " + JSON.stringify(board));

  // A settings file that names no server keeps this page on the local board.
  await page.evaluate(() => {
    FS.writeFile(gridfallHost.dataDirectory + "/settings.json", '{"server": ""}');
    gridfallHost.flush();
  });
  await h.waitForFlushes(page, 1);
  await page.reload();
  const local = await h.waitForDump(page, (dump) => dump.scene === "MainMenuScene");
  await page.waitForTimeout(500);
  const later = await h.dump(page);
  assert.ok(local.signedIn && !later.signInAsked, "the local profile, no sign-in: " + JSON.stringify(later));
  assert.deepEqual(page.errors, []);
});

test("the page from a plain file server keeps the local board", options, async (t) => {
  const site = await h.serve();
  t.after(() => site.close());
  const page = await freshPhone(t);
  await page.goto(site.url);
  const menu = await h.waitForDump(page, (dump) => dump.scene === "MainMenuScene");
  assert.equal(await pageServer(page), "");
  assert.ok(menu.signedIn && !menu.signInAsked);
});

async function phoneTap(page, x, y) {
  const at = h.toPage(await h.screenMapping(page), x, y);
  await h.touch(page, "touchStart", [at]);
  await page.waitForTimeout(50);
  await h.touch(page, "touchEnd", []);
}
