// Plays movies in Ruffle inside headless Chromium and takes screenshots at
// chosen movie times. The page's clock is frozen from before the page loads:
// the harness hands the player one frame period at a time, so a screenshot at
// movie time T shows frame floor(T * fps / 1000) on any machine at any load.
//
// Server mode (what the test programs use): one browser for many requests.
//   node play.mjs --serve
// reads one JSON request a line on standard input and answers each with one
// line "ID STATUS" on standard output (0: played, 1: did not play, 2: bad
// request). A request:
//   {"id": 1, "movie": "/x/a.swf", "width": 550, "height": 400,
//    "shots": [{"ms": 0, "png": "/x/a0.png"}, {"ms": 2500, "png": "/x/a1.png"}],
//    "log": "/x/a.log", "flashvars": "a=1", "openUrls": false,
//    "click": {"x": 10, "y": 20, "ms": 800, "away": {"x": 5, "y": 5}}, "loadSeconds": 300}
// or, for a published page opened as a browser would,
//   {"id": 2, "page": "page.html", "folder": "/x/site", ...}
// The log file receives the player's console (errors and trace output) and
// the reason when the movie did not play. The server ends when its standard
// input closes: when its test program ends, however it ends.
//
// One-shot mode, for a person at a terminal:
//   node play.mjs MOVIE.swf OUT.png [--ms N] [--size WxH] [--flashvars Q] [--open-urls]
//                 [--click X,Y [--away X,Y]] [--movie-time] [--limit SECONDS]
//   node play.mjs --page FOLDER PAGE OUT.png [--ms N] [--size WxH] [--stub-open]
//                 [--allow-script-access] [--click X,Y [--away X,Y]] [--movie-time]
// prints the console and exits 1 when the movie does not play, 2 on bad
// arguments. --movie-time is accepted and changes nothing: every run uses the
// movie's own clock. --limit ends a play that has not finished after that
// many seconds (at least 60; 1800 when not given) as one that did not play.
//
// --flashvars hands the movie variables as a query string; with --open-urls
// the movie may ask to open pages, and each window.open call is logged as
// "[open] URL TARGET" instead of opening anything. A click moves the pointer
// to the stage point X,Y at its movie time, presses and releases the mouse one
// frame apart, and is logged as "[click] X,Y"; --away then moves it to X,Y
// a frame later (off the movie, it leaves the player), logged as
// "[away] X,Y". In one-shot mode the click comes at --ms and the screenshot
// 1200 ms of movie time later. In page mode the page's coordinates are
// used; --stub-open logs each window.open call as
// "[window.open] " and the JSON array of its arguments, and
// --allow-script-access lets the movie run javascript: links in the page.
// Each file a page asks of its folder is logged as "[site] /NAME STATUS",
// the name decoded; a file that is not there makes the movie not play.
import { createServer } from "node:http";
import {
  chmodSync, lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, statSync, writeFileSync,
} from "node:fs";
import { constants, tmpdir } from "node:os";
import { dirname, join, resolve, sep } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const ruffleDir = join(here, "node_modules", "@ruffle-rs", "ruffle");

// ---------------------------------------------------------------------------
// The one HTTP server: the player page, Ruffle's files, the movie of the
// current request, and the folder of a published page.

const current = { movie: null, root: null, fail: null };

const playerPage = `<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;padding:0;overflow:hidden;background:#808080}</style></head>
<body><div id="stage"></div>
<script>
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = { polyfills: false, publicPath: "/ruffle/" };
</script>
<script src="/ruffle/ruffle.js"></script>
</body></html>`;

const types = { ".js": "text/javascript", ".wasm": "application/wasm", ".map": "application/json" };

// A file of the served folder, never anything outside it.
function servedFile(pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (!current.root || name.includes("\0")) return null;
  let full;
  try {
    full = realpathSync(join(current.root, name));
    if (!full.startsWith(current.root + sep) || !statSync(full).isFile()) return null;
  } catch {
    return null;
  }
  return full;
}

const server = createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname === "/player/") {
    res.writeHead(200, { "content-type": "text/html" });
    res.end(playerPage);
  } else if (/^\/movie\/\d+\.swf$/.test(url.pathname) && current.movie) {
    res.writeHead(200, { "content-type": "application/x-shockwave-flash", "cache-control": "no-store" });
    res.end(current.movie);
  } else if (/^\/ruffle\/[A-Za-z0-9_.-]+$/.test(url.pathname)) {
    const name = url.pathname.slice("/ruffle/".length);
    try {
      const body = readFileSync(join(ruffleDir, name));
      const ext = name.slice(name.lastIndexOf("."));
      // Cacheable, so that every page after the first compiles nothing again.
      res.writeHead(200, { "content-type": types[ext] ?? "application/octet-stream", "cache-control": "max-age=86400" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  } else if (url.pathname.startsWith("/site/")) {
    const asked = url.pathname.slice("/site".length);
    const file = servedFile(asked);
    // Every file the page asks for is logged by its decoded name, so that a
    // test sees which file a browser looked for; one that is not there
    // ends the request at once, as the movie would never load.
    let name = asked;
    try {
      name = decodeURIComponent(asked);
    } catch {}
    if (sink) sink.push(Promise.resolve(`[site] ${name} ${file ? 200 : 404}`));
    if (!file) {
      res.writeHead(404);
      res.end();
      if (current.fail) current.fail(`the page asked for ${name}, which is not in its folder`);
      return;
    }
    const ext = file.slice(file.lastIndexOf("."));
    const pageTypes = { ".html": "text/html", ".swf": "application/x-shockwave-flash" };
    res.writeHead(200, { "content-type": pageTypes[ext] ?? "application/octet-stream", "cache-control": "no-store" });
    res.end(readFileSync(file));
  } else {
    res.writeHead(404);
    res.end();
  }
});

// ---------------------------------------------------------------------------
// The browser, started once. Its clock is installed and paused before any
// page exists; animation frames are handed to the player by stepFrame only.

const frozenPage = () => {
  // Frames come only when the harness gives them, with the time it gives.
  let queue = [];
  let nextId = 1;
  window.requestAnimationFrame = (cb) => {
    queue.push([nextId, cb]);
    return nextId++;
  };
  window.cancelAnimationFrame = (id) => {
    queue = queue.filter((e) => e[0] !== id);
  };
  window.__renders = 0;
  window.__tick = (timestamp) => {
    const before = window.__renders;
    const run = queue;
    queue = [];
    for (const [, cb] of run) cb(timestamp);
    return { callbacks: run.length, drew: window.__renders > before };
  };
  // The canvas renderer starts each picture it draws by filling the whole
  // canvas with the background: that counts the pictures drawn.
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (x, y, w, h) {
    if (x === 0 && y === 0 && w === this.canvas.width && h === this.canvas.height) window.__renders++;
    return fillRect.call(this, x, y, w, h);
  };
};

// Chromium and the sound and settings services it starts keep things in the
// user's configuration and cache folders, and make a runtime folder in the
// temporary folder when none is set: they all get a folder of the harness's
// own, removed when it ends, so that nothing of a run stays.
//
// Chromium binds a local socket at TMPDIR/org.chromium.Chromium.XXXXXX/
// SingletonSocket and will not start when that path is longer than a
// socket's address holds (107 bytes), and its helpers crash over and over
// under a folder that long. Test programs nest their temporary folders, and
// a user's may be long by itself, so the harness's folder lies in the
// caller's temporary folder only where every path the browser makes stays
// short enough; else it is a private folder of the harness's own under the
// runtime folder or /tmp.
const socketTail = "/tmp/org.chromium.Chromium.XXXXXX/SingletonSocket";
const socketRoom = 107;
const fits = (folder) => Buffer.byteLength(folder + socketTail) <= socketRoom;
let ownFolder;
if (fits(join(tmpdir(), "quillet-play-XXXXXX"))) {
  ownFolder = mkdtempSync(join(tmpdir(), "quillet-play-"));
} else {
  // Such a folder is named after the process that made it (its id and start
  // time), so that one left by a harness that was killed outright goes at
  // the next start, and one whose maker still runs is never touched.
  const prefix = `quillet-play-${process.pid}.${startOf(process.pid)}-`;
  const parent = [process.env.XDG_RUNTIME_DIR, "/tmp"].find(
    (p) => p && p.startsWith("/") && fits(join(p, prefix + "XXXXXX")));
  if (!parent) throw new Error(`no temporary folder short enough for the browser's socket beside ${tmpdir()}`);
  const shortName = /^quillet-play-(\d+)\.(\d+)-[A-Za-z0-9]{6}$/;
  for (const name of readdirSync(parent)) {
    const m = shortName.exec(name);
    if (!m || startOf(m[1]) === m[2]) continue;
    const folder = join(parent, name);
    try {
      const st = lstatSync(folder);
      if (st.isDirectory() && st.uid === process.getuid()) rmSync(folder, { recursive: true, force: true });
    } catch {}
  }
  // Made and owned in one step (mode 0700), and removed at exit.
  ownFolder = mkdtempSync(join(parent, prefix));
}
const made = [ownFolder];
const removeMade = () => {
  for (const folder of made) rmSync(folder, { recursive: true, force: true });
};
process.on("exit", removeMade);
const browserEnv = { ...process.env };
for (const [variable, name] of [["XDG_CONFIG_HOME", "config"], ["XDG_DATA_HOME", "data"],
  ["XDG_CACHE_HOME", "cache"], ["XDG_STATE_HOME", "state"], ["XDG_RUNTIME_DIR", "run"], ["TMPDIR", "tmp"]]) {
  browserEnv[variable] = join(ownFolder, name);
  mkdirSync(browserEnv[variable], { mode: 0o700 });
  chmodSync(browserEnv[variable], 0o700);
}
// The browser's profile is made in the harness's temporary folder: the
// same short one.
process.env.TMPDIR = browserEnv.TMPDIR;
// A signal ends the harness through its exit, which removes what it made;
// the browser goes with it (Playwright ends it when the process exits).
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"])
  process.on(signal, () => process.exit(128 + constants.signals[signal]));

// The start time of a running process, as the kernel counts it; null when
// no process of that id runs.
function startOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "latin1");
    return stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19] ?? null;
  } catch {
    return null;
  }
}

let browser = null;
let context = null;
let playerTab = null;
let port = 0;
let sink = null; // the console lines of the request being played

async function startBrowser() {
  if (browser && browser.isConnected()) return;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    env: browserEnv,
    headless: true,
    handleSIGINT: true,
    handleSIGTERM: true,
    handleSIGHUP: true,
    args: [
      "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--no-first-run", "--disable-default-apps", "--disable-extensions",
      "--metrics-recording-only", "--no-default-browser-check", "--disable-domain-reliability",
      "--disable-breakpad", "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
    ],
  });
  context = await browser.newContext({ viewport: { width: 550, height: 400 } });
  // Paused from the start: nothing of the movie's time passes in real time.
  const start = Date.now();
  await context.clock.install({ time: start });
  await context.clock.pauseAt(start + 1000);
  await context.addInitScript(frozenPage);
  // Nothing but our own server may be reached.
  await context.route("**/*", (route) => {
    const u = new URL(route.request().url());
    if (u.hostname === "127.0.0.1" && Number(u.port) === port) return route.continue();
    return route.abort();
  });
  playerTab = null;
}

function watchConsole(tab, failed) {
  tab.on("console", (m) => {
    if (!sink) return;
    const type = m.type();
    // The player reports a movie it cannot read on its console only.
    if (/Invalid SWF|Asynchronous error occurred|panicked/.test(m.text())) failed("the player reported: " + m.text());
    // Ruffle styles its log lines with %c and CSS arguments; print them
    // plain, in order, so that a trace reads as "... log_adapter.rs:18 TEXT".
    const lines = sink;
    lines.push(
      Promise.all(m.args().map((a) => a.jsonValue().catch(() => String(a))))
        .then((values) => {
          if (typeof values[0] === "string" && values[0].includes("%c")) {
            const styles = values[0].split("%c").length - 1;
            values = [values[0].replaceAll("%c", ""), ...values.slice(1 + styles)];
          }
          return `[${type}] ${values.join(" ")}`;
        })
        .catch(() => `[${type}] ${m.text()}`),
    );
  });
  tab.on("pageerror", (e) => sink && sink.push(Promise.resolve(`[pageerror] ${e.message}`)));
  tab.on("crash", () => failed("the page crashed"));
}

// ---------------------------------------------------------------------------
// One request.

const playerConfig = (r) => ({
  autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
  contextMenu: "off", warnOnUnsupportedContent: false, logLevel: "info",
  allowScriptAccess: false, allowNetworking: r.openUrls ? "all" : "none",
  openUrlMode: r.openUrls ? "allow" : "deny", preferredRenderer: "canvas",
});

const pageConfig = (r) => ({
  autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
  contextMenu: "off", warnOnUnsupportedContent: false, logLevel: "info",
  allowScriptAccess: !!r.allowScriptAccess, allowNetworking: "all", openUrlMode: "allow",
  publicPath: "/ruffle/", polyfills: true, preferredRenderer: "canvas",
});

class Refused extends Error {}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, no) => (timer = setTimeout(() => no(new Refused(what)), ms))),
  ]).finally(() => clearTimeout(timer));
}

// Waits until test() holds in the page. The page's timers run on its frozen
// clock, so the page's own scripts (Ruffle's, a published page's) get their
// timers by small steps of it meanwhile; the player's frames do not run.
async function waitUntil(tab, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await tab.evaluate(test);
    if (value) return value;
    if (Date.now() > until) throw new Refused(`the movie did not load in ${ms / 1000} s`);
    await tab.clock.runFor(16);
    await new Promise((ok) => setTimeout(ok, 20));
  }
}

async function play(r) {
  const loadMs = Math.max(1, Math.min(Number(r.loadSeconds) || 300, 3600)) * 1000;
  let fail;
  const failure = new Promise((_, no) => (fail = (why) => no(new Refused(why))));
  failure.catch(() => {});
  const width = r.width;
  const height = r.height;
  let tab;
  let ownTab = false;
  if (r.page) {
    current.root = realpathSync(resolve(r.folder));
    current.movie = null;
    current.fail = (why) => fail(why);
    tab = await context.newPage();
    ownTab = true;
    watchConsole(tab, (why) => fail(why));
    await tab.setViewportSize({ width, height });
    // The page stays as it was published: the player's settings and the
    // window.open stub come before its own scripts, the polyfill after them.
    await tab.addInitScript(
      ({ config, stub }) => {
        window.RufflePlayer = { config };
        if (stub) {
          window.open = (...a) => {
            console.log("[window.open] " + JSON.stringify(a));
            return null;
          };
        }
      },
      { config: pageConfig(r), stub: !!r.stubOpen },
    );
    const path = String(r.page).split("/").map(encodeURIComponent).join("/");
    await Promise.race([tab.goto(`http://127.0.0.1:${port}/site/${path}`), failure]);
    await Promise.race([tab.addScriptTag({ url: "/ruffle/ruffle.js" }), failure]);
    await Promise.race([
      waitUntil(
        tab,
        () => {
          const player = document.querySelector("ruffle-object, ruffle-embed");
          // 2: the movie's header has been read.
          return player && player.readyState === 2;
        },
        loadMs,
      ),
      failure,
    ]);
  } else {
    current.movie = readFileSync(resolve(r.movie));
    current.root = null;
    current.fail = null;
    if (!playerTab || playerTab.isClosed()) {
      const fresh = await context.newPage();
      watchConsole(fresh, (why) => fresh.__fail && fresh.__fail(why));
      await fresh.goto(`http://127.0.0.1:${port}/player/`);
      playerTab = fresh;
    }
    tab = playerTab;
    tab.__fail = (why) => fail(why);
    await tab.setViewportSize({ width, height });
    await tab.evaluate(
      ({ id, width, height, config, flashvars, openUrls }) => {
        const stage = document.getElementById("stage");
        stage.replaceChildren();
        localStorage.clear();
        window.open = openUrls
          ? (url, target) => {
              console.log("[open] " + url + " " + target);
              return null;
            }
          : () => null;
        window.movieState = "loading";
        const player = window.RufflePlayer.newest().createPlayer();
        player.style.width = width + "px";
        player.style.height = height + "px";
        stage.appendChild(player);
        player.addEventListener("loadedmetadata", () => (window.movieState = "loaded"));
        player.ruffle().load({ url: `/movie/${id}.swf`, parameters: flashvars, ...config }).catch((e) => {
          console.error("load failed: " + e);
          window.movieState = "failed";
        });
      },
      { id: r.id, width, height, config: playerConfig(r), flashvars: r.flashvars ?? "", openUrls: !!r.openUrls },
    );
    const state = await Promise.race([
      waitUntil(tab, () => window.movieState !== "loading" && window.movieState, loadMs),
      failure,
    ]);
    if (state !== "loaded") throw new Refused("the player could not load the movie");
  }

  const fps = await tab.evaluate(() => {
    const p = document.querySelector("ruffle-object, ruffle-embed, ruffle-player");
    return p?.ruffle?.().metadata?.frameRate ?? p?.metadata?.frameRate ?? 0;
  });
  if (!(fps > 0)) throw new Refused("the movie has no frame rate");
  // A hair over one frame period between animation frames: the player runs a
  // frame once the time it has been given reaches a whole period, and times
  // that add up to exactly a period in floating point can fall short of it
  // by a rounding error. The surplus adds up to less than a period in any
  // movie a test plays.
  const period = 1000 / fps + 1e-6;

  // One frame: the page's clock runs on to the frame's time (its timers
  // fire), then the player gets its animation frame with exactly that time.
  // The player counts animation-frame times from 0, the time of the tick it
  // gives itself when it is made; so do we.
  let clockAt = 0; // whole milliseconds run on the page's clock since the movie loaded
  let ticks = 0;
  const step = async (at) => {
    const target = Math.floor(at);
    if (target > clockAt) {
      await tab.clock.runFor(target - clockAt);
      clockAt = target;
    }
    ticks++;
    return Promise.race([tab.evaluate((t) => window.__tick(t), at), failure]);
  };

  // The player keeps its first frame until it has read the movie's
  // definitions, a bounded amount of work per animation frame: hand it frame
  // periods until it has drawn the first picture. That picture is frame 0.
  await step(0);
  let start = 0;
  for (let tries = 0; ; tries++) {
    if (tries > 10000) throw new Refused("the player drew no frame");
    start += period;
    const t = await step(start);
    if (t.drew) break;
  }
  let frame = 0;
  const toFrame = async (k) => {
    while (frame < k) {
      frame++;
      await step(start + frame * period);
    }
  };
  const frameAt = (ms) => Math.floor((ms * fps) / 1000 + 1e-9);

  const shots = [...(r.shots ?? [])].sort((a, b) => a.ms - b.ms);
  let click = r.click ?? null;
  for (const shot of shots) {
    if (click && frameAt(click.ms) <= frameAt(shot.ms)) {
      await toFrame(frameAt(click.ms));
      // Move first so the player sees the pointer enter the button before
      // the press, as a real user's mouse would; the player handles input
      // as its frames come.
      await tab.mouse.move(click.x, click.y);
      await toFrame(frame + 1);
      await tab.mouse.down();
      await toFrame(frame + 1);
      await tab.mouse.up();
      sink.push(Promise.resolve(`[click] ${click.x},${click.y}`));
      await toFrame(frame + 1);
      if (click.away) {
        await tab.mouse.move(click.away.x, click.away.y);
        sink.push(Promise.resolve(`[away] ${click.away.x},${click.away.y}`));
        await toFrame(frame + 1);
      }
      click = null;
    }
    await toFrame(frameAt(shot.ms));
    await Promise.race([tab.screenshot({ path: shot.png, clip: { x: 0, y: 0, width, height } }), failure]);
  }
  if (ownTab) await tab.close();
  return ticks;
}

async function serve(r) {
  sink = [];
  let status = 0;
  let reason = "";
  try {
    if (!r || typeof r !== "object" || (!r.movie && !r.page) || !(r.width > 0) || !(r.height > 0)) {
      status = 2;
      reason = "bad request";
    } else {
      await startBrowser();
      await withTimeout(play(r), Math.max(60, Number(r.limitSeconds) || 1800) * 1000, "the request took too long");
    }
  } catch (e) {
    status = status || 1;
    reason = e instanceof Refused ? e.message : String(e?.message ?? e);
    // A movie the player refused leaves it ready for the next one; a tab in
    // an unknown state (a panic, a crash, a wait that ran out) is not used
    // again, and a browser that died is started afresh.
    if (!(e instanceof Refused) || !/^the player (reported|could not)/.test(e.message) || /panicked/.test(e.message)) {
      try {
        for (const p of context?.pages() ?? []) await p.close();
      } catch {}
      playerTab = null;
    }
    if (browser && !browser.isConnected()) browser = null;
  }
  const lines = await Promise.all(sink);
  sink = null;
  if (reason) lines.push(`movie did not play (${reason})`);
  if (r?.log) {
    try {
      writeFileSync(r.log, lines.join("\n") + "\n");
    } catch {}
  }
  return { status, lines };
}

await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
port = server.address().port;

async function shutdown(code) {
  try {
    if (browser) await withTimeout(browser.close(), 10000, "close");
  } catch {}
  server.close();
  process.exit(code);
}

const args = process.argv.slice(2);
if (args[0] === "--serve") {
  // Requests are played one after another, in the order they come.
  const input = createInterface({ input: process.stdin });
  let chain = Promise.resolve();
  input.on("line", (line) => {
    if (!line.trim()) return;
    chain = chain.then(async () => {
      let r = null;
      try {
        r = JSON.parse(line);
      } catch {}
      const { status } = await serve(r);
      process.stdout.write(`${r?.id ?? 0} ${status}\n`);
    });
  });
  input.on("close", () => chain.then(() => shutdown(0)));
} else {
  const usage = (message) => {
    console.error(`play.mjs: ${message}\nusage: node play.mjs MOVIE.swf OUT.png [--ms N] [--size WxH]`);
    process.exit(2);
  };
  const positional = [];
  const r = { id: 1, width: 550, height: 400 };
  let ms = 1000;
  let click = null;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === "--ms") {
      ms = Number(args[++i]);
      if (!Number.isFinite(ms) || ms < 0) usage("--ms needs a number of milliseconds");
    } else if (args[i] === "--size") {
      const m = /^(\d+)x(\d+)$/.exec(args[++i] ?? "");
      if (!m) usage("--size needs WxH");
      r.width = Number(m[1]);
      r.height = Number(m[2]);
    } else if (args[i] === "--flashvars") {
      r.flashvars = args[++i] ?? "";
    } else if (args[i] === "--open-urls") {
      r.openUrls = true;
    } else if (args[i] === "--page") {
      r.folder = args[++i];
      if (!r.folder) usage("--page needs a folder");
    } else if (args[i] === "--stub-open") {
      r.stubOpen = true;
    } else if (args[i] === "--allow-script-access") {
      r.allowScriptAccess = true;
    } else if (args[i] === "--limit") {
      r.limitSeconds = Number(args[++i]);
      if (!(r.limitSeconds > 0)) usage("--limit needs a number of seconds");
    } else if (args[i] === "--movie-time") {
      // Always so.
    } else if (args[i] === "--click") {
      const m = /^(\d+),(\d+)$/.exec(args[++i] ?? "");
      if (!m) usage("--click needs X,Y");
      click = { ...click, x: Number(m[1]), y: Number(m[2]) };
    } else if (args[i] === "--away") {
      const m = /^(\d+),(\d+)$/.exec(args[++i] ?? "");
      if (!m) usage("--away needs X,Y");
      click = { ...click, away: { x: Number(m[1]), y: Number(m[2]) } };
    } else {
      positional.push(args[i]);
    }
  }
  if (positional.length !== 2) usage(r.folder ? "a page and an output file are needed" : "a movie and an output file are needed");
  if (r.folder) r.page = positional[0];
  else r.movie = positional[0];
  if (click && click.away && click.x === undefined) usage("--away needs --click");
  if (click) {
    r.click = { ...click, ms };
    ms += 1200;
  }
  r.shots = [{ ms, png: resolve(positional[1]) }];
  const { status, lines } = await serve(r);
  for (const line of lines) console.log(line);
  await shutdown(status);
}
