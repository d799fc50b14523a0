// Plays a movie in Ruffle inside headless Chromium and takes a screenshot.
//   node play.mjs MOVIE.swf OUT.png [--ms N] [--size WxH] [--flashvars Q] [--open-urls]
//                 [--click X,Y] [--movie-time]
// --flashvars hands the movie variables as a query string; with --open-urls
// the movie may ask to open pages, and each window.open call is printed as
// "[open] URL TARGET" instead of opening anything. --click presses and
// releases the mouse at the stage point X,Y (pixels) once the movie has
// played for N milliseconds, then gives it another second before the
// screenshot. With --movie-time the page's clock is a fake one that stops
// once the movie has loaded and then runs exactly N milliseconds, however
// slowly the machine draws them: the screenshot shows the movie N ms in even
// on a machine under load, where the player would otherwise fall behind.
//
// Page mode opens a published page as a browser would:
//   node play.mjs --page FOLDER PAGE OUT.png [--ms N] [--size WxH] [--stub-open]
//                 [--allow-script-access] [--click X,Y] [--movie-time]
// FOLDER is served on 127.0.0.1 and PAGE (a file inside it) is opened
// unchanged; Ruffle's polyfill then puts the player in place of the page's
// OBJECT and EMBED elements. --click takes page coordinates here.
// --stub-open prints each window.open call as "[window.open] " and the JSON
// array of its three arguments, and opens nothing. --allow-script-access lets
// the movie run javascript: links in the page, which the browser plug-in
// allowed for a page and movie of one site.
// Prints the player's console (errors and trace output) to stdout. Exits 1
// when the movie does not load, 2 on bad arguments.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, realpathSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const ruffleDir = join(here, "node_modules", "@ruffle-rs", "ruffle");

function usage(message) {
  console.error(`play.mjs: ${message}\nusage: node play.mjs MOVIE.swf OUT.png [--ms N] [--size WxH]`);
  process.exit(2);
}

const args = process.argv.slice(2);
const positional = [];
let ms = 1000;
let width = 550;
let height = 400;
let flashvars = "";
let openUrls = false;
let click = null;
let movieTime = false;
let pageFolder = null;
let stubOpen = false;
let allowScriptAccess = false;
for (let i = 0; i < args.length; i++) {
  if (args[i] === "--ms") {
    ms = Number(args[++i]);
    if (!Number.isFinite(ms) || ms < 0) usage("--ms needs a number of milliseconds");
  } else if (args[i] === "--size") {
    const m = /^(\d+)x(\d+)$/.exec(args[++i] ?? "");
    if (!m) usage("--size needs WxH");
    width = Number(m[1]);
    height = Number(m[2]);
  } else if (args[i] === "--flashvars") {
    flashvars = args[++i] ?? "";
  } else if (args[i] === "--open-urls") {
    openUrls = true;
  } else if (args[i] === "--page") {
    pageFolder = args[++i];
    if (!pageFolder) usage("--page needs a folder");
  } else if (args[i] === "--stub-open") {
    stubOpen = true;
  } else if (args[i] === "--allow-script-access") {
    allowScriptAccess = true;
  } else if (args[i] === "--movie-time") {
    movieTime = true;
  } else if (args[i] === "--click") {
    const m = /^(\d+),(\d+)$/.exec(args[++i] ?? "");
    if (!m) usage("--click needs X,Y");
    click = { x: Number(m[1]), y: Number(m[2]) };
  } else {
    positional.push(args[i]);
  }
}
if (positional.length !== 2) usage(pageFolder ? "a page and an output file are needed" : "a movie and an output file are needed");
const outPath = resolve(positional[1]);
const root = pageFolder ? realpathSync(resolve(pageFolder)) : null;
const pagePath = pageFolder ? positional[0].split("/").map(encodeURIComponent).join("/") : null;
const movie = pageFolder ? null : readFileSync(resolve(positional[0]));

const rufflePageConfig = {
  autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
  contextMenu: "off", warnOnUnsupportedContent: false, logLevel: "info",
  allowScriptAccess, allowNetworking: "all", openUrlMode: "allow",
  publicPath: "/ruffle/", polyfills: true, preferredRenderer: "canvas"
};

// A file of the served folder, never anything outside it.
function servedFile(pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (name.includes("\0")) return null;
  let full;
  try {
    full = realpathSync(join(root, name));
  } catch {
    return null;
  }
  if (!full.startsWith(root + sep) || !statSync(full).isFile()) return null;
  return full;
}

const page = `<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;padding:0;overflow:hidden;background:#808080}
#stage{width:${width}px;height:${height}px}</style></head>
<body><div id="stage"></div>
<script>
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
    contextMenu: "off", warnOnUnsupportedContent: false, logLevel: "info",
    allowScriptAccess: false, allowNetworking: ${openUrls ? '"all"' : '"none"'}, openUrlMode: ${openUrls ? '"allow"' : '"deny"'},
    publicPath: "/ruffle/", polyfills: false, preferredRenderer: "canvas"
  };
  window.movieState = "loading";
  ${openUrls ? 'window.open = (url, target) => { console.log("[open] " + url + " " + target); return null; };' : ""}
  window.addEventListener("DOMContentLoaded", () => {
    const player = window.RufflePlayer.newest().createPlayer();
    player.style.width = "${width}px";
    player.style.height = "${height}px";
    document.getElementById("stage").appendChild(player);
    player.addEventListener("loadedmetadata", () => { window.movieState = "loaded"; });
    player.ruffle().load({ url: "/movie.swf", parameters: ${JSON.stringify(flashvars)} }).catch((e) => {
      console.error("load failed: " + e);
      window.movieState = "failed";
    });
  });
</script>
<script src="/ruffle/ruffle.js"></script>
</body></html>`;

const types = { ".js": "text/javascript", ".wasm": "application/wasm", ".map": "application/json" };
const server = createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (pageFolder && !url.pathname.startsWith("/ruffle/")) {
    const file = servedFile(url.pathname);
    if (!file) {
      res.writeHead(404);
      res.end();
      return;
    }
    const ext = file.slice(file.lastIndexOf("."));
    const pageTypes = { ".html": "text/html", ".swf": "application/x-shockwave-flash" };
    res.writeHead(200, { "content-type": pageTypes[ext] ?? "application/octet-stream" });
    res.end(readFileSync(file));
  } else if (url.pathname === "/") {
    res.writeHead(200, { "content-type": "text/html" });
    res.end(page);
  } else if (url.pathname === "/movie.swf") {
    res.writeHead(200, { "content-type": "application/x-shockwave-flash" });
    res.end(movie);
  } else if (/^\/ruffle\/[A-Za-z0-9_.-]+$/.test(url.pathname)) {
    const name = url.pathname.slice("/ruffle/".length);
    try {
      const body = readFileSync(join(ruffleDir, name));
      const ext = name.slice(name.lastIndexOf("."));
      res.writeHead(200, { "content-type": types[ext] ?? "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  } else {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const port = server.address().port;

const profile = mkdtempSync(join(tmpdir(), "quillet-player-"));
let status = 0;
let context;
const lines = [];
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    viewport: { width, height },
    args: [
      "--no-sandbox", "--headless", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-default-apps",
      "--disable-extensions", "--metrics-recording-only", "--no-default-browser-check",
      "--disable-domain-reliability", "--disable-breakpad",
    ],
  });
  const tab = context.pages()[0] ?? (await context.newPage());
  // Ruffle styles its log lines with %c and CSS arguments; print them plain,
  // in order, so that a trace reads as "... log_adapter.rs:18 TEXT".
  let reportFailure;
  const failure = new Promise((ok) => (reportFailure = ok));
  tab.on("console", (m) => {
    const type = m.type();
    // The player reports a movie it cannot read on its console only.
    if (/Invalid SWF|Asynchronous error occurred|panicked/.test(m.text())) reportFailure("invalid");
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
  tab.on("pageerror", (e) => console.log(`[pageerror] ${e.message}`));
  // Nothing but our own server may be reached.
  await tab.route("**/*", (route) => {
    const u = new URL(route.request().url());
    if (u.hostname === "127.0.0.1" && Number(u.port) === port) return route.continue();
    return route.abort();
  });
  if (movieTime) await tab.clock.install();
  let loaded;
  if (pageFolder) {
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
      { config: rufflePageConfig, stub: stubOpen },
    );
    await tab.goto(`http://127.0.0.1:${port}/${pagePath}`);
    await tab.addScriptTag({ url: "/ruffle/ruffle.js" });
    loaded = tab
      .waitForFunction(
        () => {
          const player = document.querySelector("ruffle-object, ruffle-embed");
          // 2: the movie's header has been read.
          return player && player.readyState === 2 ? "loaded" : false;
        },
        null,
        { timeout: 90000 },
      )
      .then((h) => h.jsonValue());
  } else {
    await tab.goto(`http://127.0.0.1:${port}/`);
    loaded = tab
      .waitForFunction(() => window.movieState !== "loading" && window.movieState, null, { timeout: 90000 })
      .then((h) => h.jsonValue());
  }
  const state = await Promise.race([loaded.catch(() => "timeout"), failure]);
  if (state !== "loaded") {
    console.log(`movie did not load (${state})`);
    status = 1;
  } else {
    if (movieTime) {
      // Stop the clock a moment ahead; a busy machine may need a longer one.
      for (let ahead = 100; ; ahead *= 2) {
        try {
          await tab.clock.pauseAt((await tab.evaluate(() => Date.now())) + ahead);
          break;
        } catch (e) {
          if (ahead >= 3200) throw e;
        }
      }
      await tab.clock.runFor(ms);
    } else {
      await tab.waitForTimeout(ms);
    }
    if (click) {
      // Move first so the player sees the pointer enter the button before
      // the press, as a real user's mouse would.
      // On the movie's clock the player handles input only as its own
      // time runs on.
      const pause = (n) => (movieTime ? tab.clock.runFor(n) : tab.waitForTimeout(n));
      await tab.mouse.move(click.x, click.y);
      await pause(100);
      await tab.mouse.down();
      await pause(100);
      await tab.mouse.up();
      console.log(`[click] ${click.x},${click.y}`);
      await pause(1000);
    }
    await tab.screenshot({ path: outPath, clip: { x: 0, y: 0, width, height } });
  }
} finally {
  for (const line of await Promise.all(lines)) console.log(line);
  if (context) await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
