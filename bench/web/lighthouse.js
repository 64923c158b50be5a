// Lighthouse's mobile audit (slow 4G, 4x CPU, simulated) of the page as gridfall-server --web serves it,
// in Debian's headless Chromium: first contentful paint, time to interactive, total blocking time and
// the category scores, as the median of a few runs. Run with `make bench-web`.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const chromeLauncher = require("chrome-launcher");

const ROOT = path.join(__dirname, "..", "..");
const SITE = path.resolve(process.env.GRIDFALL_SITE || path.join(ROOT, "build-web", "site"));
const SERVER = path.resolve(process.env.GRIDFALL_SERVER_BINARY || path.join(ROOT, "build", "gridfall-server"));
const RUNS = Number(process.env.GRIDFALL_LIGHTHOUSE_RUNS || 3);
// Where to keep the last run's whole report (Lighthouse's JSON), to read what an audit found.
const REPORT = process.env.GRIDFALL_LIGHTHOUSE_REPORT;

// The targets: Lighthouse's own "good" thresholds for the two times, full marks for the categories.
const TARGETS = { fcp: 1800, tti: 3800 };
const FULL_MARKS = ["accessibility", "best-practices", "pwa"];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Debian's Chromium: CHROME_PATH if set, else the one on PATH. Lighthouse is never let to fetch one.
function chromiumPath() {
  if (process.env.CHROME_PATH) return process.env.CHROME_PATH;
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(folder, "chromium");
    if (folder && fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no chromium on PATH (scripts/install-deps installs Debian's) and CHROME_PATH is not set");
}

// gridfall-server with a store of its own in a scratch folder, serving the site on a free loopback
// port it picks itself.
function startServer() {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "gridfall-lighthouse-"));
  const server = spawn(SERVER, ["--host", "127.0.0.1", "--port", "0", "--store", "sqlite:" + path.join(directory, "scores.db"),
                                "--web", SITE], { stdio: ["ignore", "ignore", "pipe"] });
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) {
      const gone = new Promise((done) => server.once("exit", done));
      server.kill("SIGTERM");
      await gone;
    }
    fs.rmSync(directory, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let log = "";
    const timer = setTimeout(() => stop().then(() => reject(new Error("gridfall-server did not start: " + log))), 20000);
    server.stderr.on("data", (chunk) => {
      log += chunk;
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(log);
      if (found) {
        clearTimeout(timer);
        resolve({ url: found[1] + "/", stop });
      }
    });
    server.once("error", (error) => { clearTimeout(timer); reject(error); });
    server.once("exit", (code) => { clearTimeout(timer); reject(new Error("gridfall-server ended with " + code + ": " + log)); });
  });
}

// How Chromium draws: with --disable-gpu (the default) it composites in software and reads every
// new WebGL picture back from the GPU process on the page's main thread, which no phone with a GPU
// does; GRIDFALL_LIGHTHOUSE_GL=swiftshader composites on SwiftShader's GPU instead, as the browser
// tests do, for a figure of a phone that composites on its GPU.
const GL = process.env.GRIDFALL_LIGHTHOUSE_GL || "software";
const GL_FLAGS = { software: ["--disable-gpu"], swiftshader: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"] };

// A fresh Chromium per run, so no run finds another's cache or service worker.
async function audit(lighthouse, url) {
  const chromeFlags = ["--headless", ...GL_FLAGS[GL], "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync"];
  if (typeof process.getuid === "function" && process.getuid() === 0) chromeFlags.push("--no-sandbox");
  const chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags, logLevel: "silent" });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error" });
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

// The audits that cost the category marks: weighed ones below full marks, or that found no value.
function failedAudits(lhr, category) {
  return lhr.categories[category].auditRefs
    .filter((ref) => ref.weight > 0)
    .map((ref) => lhr.audits[ref.id])
    .filter((audit) => audit.scoreDisplayMode === "error" || (audit.score !== null && audit.score < 1))
    .map((audit) => audit.id + (audit.scoreDisplayMode === "error" ? " (no value: " + audit.errorMessage + ")" : ""));
}

(async () => {
  if (!fs.existsSync(path.join(SITE, "sw.js"))) throw new Error("no web build in " + SITE + " (make web)");
  if (!fs.existsSync(SERVER)) throw new Error("no gridfall-server at " + SERVER + " (make build)");
  if (!GL_FLAGS[GL]) throw new Error("GRIDFALL_LIGHTHOUSE_GL is '" + GL + "': it must be software or swiftshader");
  const { default: lighthouse } = await import("lighthouse");
  const server = await startServer();
  const runs = [];
  try {
    for (let run = 0; run < RUNS; run++) runs.push(await audit(lighthouse, server.url));
  } finally {
    await server.stop();
  }

  if (REPORT) fs.writeFileSync(REPORT, JSON.stringify(runs[runs.length - 1], null, 1));
  const first = runs[0];
  console.log(`Lighthouse ${first.lighthouseVersion}, ${first.configSettings.formFactor}, ` +
              `${first.configSettings.throttlingMethod} throttling (RTT ${first.configSettings.throttling.rttMs} ms, ` +
              `${first.configSettings.throttling.throughputKbps} kbit/s, CPU ${first.configSettings.throttling.cpuSlowdownMultiplier}x), ` +
              `${first.environment.hostUserAgent.match(/Chrome\/[\d.]+/)}, ${GL} compositing, ${runs.length} runs (median; each run in brackets)`);
  const metric = (id) => runs.map((lhr) => lhr.audits[id].numericValue);
  const show = (values) => `${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(", ")})`;
  const fcp = metric("first-contentful-paint"), tti = metric("interactive"), tbt = metric("total-blocking-time");
  let met = true;
  const check = (ok) => { met = met && ok; return ok ? "ok" : "OVER"; };
  console.log(`first contentful paint: ${show(fcp)} (target at most ${TARGETS.fcp} ms) ${check(median(fcp) <= TARGETS.fcp)}`);
  console.log(`time to interactive:    ${show(tti)} (target at most ${TARGETS.tti} ms) ${check(median(tti) <= TARGETS.tti)}`);
  console.log(`total blocking time:    ${show(tbt)}`);
  for (const category of Object.keys(first.categories)) {
    // A category Lighthouse could not score (one of its audits found no value) shows as n/a and
    // misses any target.
    const scores = runs.map((lhr) => lhr.categories[category].score);
    const mark = (score) => (score === null ? "n/a" : score.toFixed(2));
    const scored = scores.filter((score) => score !== null);
    const middle = scored.length === scores.length ? median(scored) : null;
    const wanted = FULL_MARKS.includes(category);
    const failed = [...new Set(runs.flatMap((lhr) => failedAudits(lhr, category)))];
    console.log(`${(category + ":").padEnd(24)}${mark(middle)} (${scores.map(mark).join(", ")})` +
                (wanted ? ` (target 1.00) ${check(middle === 1)}` : "") +
                (failed.length ? `; below full marks: ${failed.join(", ")}` : ""));
  }
  process.exitCode = met ? 0 : 1;
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
