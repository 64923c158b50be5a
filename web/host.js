// The page's side of the browser host, run before the game starts: the stored data directory, the
// touches, the sound unlock, the page's visibility, the server the page came from and the test hooks.
var gridfallHost = (function () {
  var DATA = "/data";
  var ready = false;       // the game has started and can take calls
  var loaded = false;      // the stored data directory has been read: only then may it be written back
  var flushing = false;
  var flushAgain = false;
  var flushes = 0;
  var soundUnlocked = false;
  var firstFrameMs = null;
  var frameMs = [];

  // The data directory lives in IndexedDB. The game may not start before it is read, or it would
  // find no records and save fresh ones over the stored.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("gridfall-data");
    FS.syncfs(true, function (error) {
      if (error) err("gridfall: the stored data could not be read; this visit will not be saved: " + error);
      else loaded = true;
      removeRunDependency("gridfall-data");
    });
  });
  Module.onRuntimeInitialized = function () {
    ready = true;
    if (sideways.matches) onTurn();
    dispatchEvent(new Event("gridfall-ready"));
  };

  // A page that gridfall-server serves plays online with that server: before the game starts, the
  // page asks its own origin's /api/health, and only the server's own answer (200 with a JSON
  // {"ok": true}) makes the origin the game's default server. A plain file server answers otherwise
  // (or not within the wait), and the game keeps the local board; a settings file still decides first.
  // The question goes out at once, while the game's wasm is still on its way, so the answer is
  // usually in by the time the game could start.
  var pageServer = "";
  var PROBE_MS = 3000;
  var probeAnswered = false;
  var onProbeAnswer = null;
  function answerProbe(server) {
    if (probeAnswered) return;
    probeAnswered = true;
    pageServer = server;
    if (onProbeAnswer) onProbeAnswer();
  }
  (function askPageServer() {
    if (!/^https?:$/.test(location.protocol) || typeof Worker != "function") return answerProbe("");
    setTimeout(function () { answerProbe(""); }, PROBE_MS);
    // Asked from a worker of its own: a plain file server's 404 is then no error of the page's.
    var ask = 'onmessage = function (event) {' +
              '  fetch(event.data + "/api/health", { cache: "no-store" })' +
              '    .then(function (answer) {' +
              '      var type = answer.headers.get("Content-Type") || "";' +
              '      return answer.ok && type.indexOf("application/json") === 0 ? answer.json() : null;' +
              '    })' +
              '    .then(function (body) { postMessage(!!body && body.ok === true); },' +
              '          function () { postMessage(false); });' +
              '};';
    try {
      var worker = new Worker(URL.createObjectURL(new Blob([ask], { type: "text/javascript" })));
      worker.onmessage = function (event) {
        worker.terminate();
        answerProbe(event.data === true ? location.origin : "");
      };
      worker.onerror = function () { answerProbe(""); };
      worker.postMessage(location.origin);
    } catch (error) {
      answerProbe("");
    }
  })();
  Module.preRun.push(function () {
    if (probeAnswered) return;
    addRunDependency("gridfall-server-probe");
    onProbeAnswer = function () { removeRunDependency("gridfall-server-probe"); };
  });

  // A phone held sideways would pillarbox the game to a strip: the page shows its "turn your
  // phone" card instead (index.html), and the game stands still under it as it does in the
  // background. Upright again, it goes on.
  var sideways = window.matchMedia("(orientation: landscape) and (pointer: coarse) and (max-height: 600px)");
  function onTurn() {
    if (!ready || document.hidden) return;
    Module._gridfall_page_hidden(sideways.matches ? 1 : 0);
    if (sideways.matches) flush();
  }
  sideways.addEventListener("change", onTurn);

  // One write-back at a time; a request during one runs once more when it ends, so the last save
  // always reaches the store.
  function flush() {
    if (!loaded) return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) err("gridfall: the data could not be stored: " + error);
      else flushes++;
      if (flushAgain) {
        flushAgain = false;
        flush();
      }
    });
  }

  // The browser's own touch events, read before GLFW's (whose touches arrive at 0, 0 and twice):
  // points in canvas pixels, which are CSS pixels times the device pixel ratio.
  var PHASES = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
  function onTouch(event) {
    event.preventDefault();  // no scrolling, zooming, or mouse events made up from the touch
    event.stopPropagation();
    if (!ready || !Module.canvas) return;
    var canvas = Module.canvas;
    var rect = canvas.getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    var scaleX = canvas.width / rect.width, scaleY = canvas.height / rect.height;
    for (var i = 0; i < event.changedTouches.length; i++) {
      var touch = event.changedTouches[i];
      Module._gridfall_touch(PHASES[event.type], touch.identifier,
                             (touch.clientX - rect.left) * scaleX, (touch.clientY - rect.top) * scaleY);
    }
  }
  Object.keys(PHASES).forEach(function (type) {
    window.addEventListener(type, onTouch, { capture: true, passive: false });
  });
  ["contextmenu", "dblclick", "selectstart", "gesturestart"].forEach(function (type) {
    window.addEventListener(type, function (event) { event.preventDefault(); }, { capture: true, passive: false });
  });

  // Phones refuse sound until the player has touched the page: the first touch end, click or key
  // press resumes the sound device, which the game opened silent.
  function audioContexts() {
    var list = [];
    if (typeof AL != "undefined" && AL.contexts)
      for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) list.push(AL.contexts[id].audioCtx);
    return list;
  }
  // Every such gesture resumes what is not running yet: a device opened later, after the first tap,
  // starts with the next one on browsers that ask for a gesture each time.
  function unlockSound() {
    soundUnlocked = true;
    if (document.hidden) return;
    audioContexts().forEach(function (context) { if (context.state !== "running") context.resume(); });
  }
  ["touchend", "click", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlockSound, true);
  });

  // The page hidden is the app going to the background: the game saves at once (the browser stops
  // calling frames from here on), the data is stored and the sound pauses. Shown again, it comes back.
  function onVisibility() {
    if (!ready) return;
    var hidden = document.visibilityState === "hidden";
    Module._gridfall_page_hidden(hidden || sideways.matches ? 1 : 0);
    audioContexts().forEach(function (context) {
      if (hidden && context.state === "running") context.suspend();
      else if (!hidden && soundUnlocked && context.state !== "running") context.resume();
    });
    if (hidden) flush();
  }
  document.addEventListener("visibilitychange", onVisibility);
  window.addEventListener("pagehide", function () {
    if (!ready) return;
    Module._gridfall_page_hidden(1);
    flush();
  });

  // The test hooks: the driver's dump of the game, and what the storage and the frames have done.
  window.gridfallDump = function () { return ready ? UTF8ToString(Module._gridfall_dump()) : null; };
  window.gridfallStorage = function () { return { loaded: loaded, flushing: flushing, flushes: flushes }; };
  window.gridfallSound = function () {
    return { unlocked: soundUnlocked, states: audioContexts().map(function (context) { return context.state; }) };
  };
  window.gridfallFrames = function () {
    return { firstFrameMs: firstFrameMs, count: frameMs.length, maxMs: Math.max.apply(null, frameMs.concat([0])) };
  };
  window.gridfallFramesReset = function () { frameMs = []; };

  return {
    dataDirectory: DATA,
    get pageServer() { return pageServer; },
    flush: flush,
    frameDone: function (milliseconds) {
      if (firstFrameMs === null) {
        firstFrameMs = performance.now();
        var splash = document.getElementById("splash");
        if (splash) splash.remove();
      }
      // The game opens its sound device when it first needs it; the device stays silent until the
      // first tap on every browser, also on those that would let it play at once.
      if (!soundUnlocked) audioContexts().forEach(function (context) { if (context.state === "running") context.suspend(); });
      if (frameMs.length >= 600) frameMs.shift();
      frameMs.push(milliseconds);
    },
  };
})();
