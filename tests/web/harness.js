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

function chromiumPath() {
  if (process.env.GRIDFALL_CHROMIUM) return process.env.GRIDFALL_CHROMIUM;
  for (const candidate of ["/usr/lib/chromium/chromium", "/usr/bin/chromium"]) if (fs.existsSync(candidate)) return candidate;
  throw new Error("no Chromium found (scripts/install-deps installs Debian's)");
}

// Phones refuse sound before a tap; the flag makes Chromium behave the same.
async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--autoplay-policy=user-gesture-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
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

// Opens the page and waits until the game has drawn and reports a scene.
async function open(page, url) {
  await page.goto(url);
  await waitForDump(page, (dump) => dump && dump.scene);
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
  const client = await page.context().newCDPSession(page);
  await client.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id === undefined ? i : p.id })),
  });
  await client.detach();
}

module.exports = { SITE, serve, launch, phone, open, dump, waitForDump, touch };
