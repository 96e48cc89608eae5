// The browser test of the web build: serves the built pages from 127.0.0.1 and drives Debian's
// Chromium, headless with software WebGL 2, through playwright-core.
//
//   node web/test/browser-test.mjs --build build/web [--desktop build/asan/game/discpass] [--out DIR]
//                                  [--game discpass] [--only REGEX]
//
// Prints one line per check and a closing "N passed, N failed"; exits 1 when any check failed.
// Figures (download sizes, time to the first frame, the wasm heap) are printed, never asserted
// against the clock.
import { chromium } from 'playwright-core';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const opts = { build: 'build/web', desktop: '', out: '', game: 'discpass', only: '', chromium: process.env.CHROMIUM || '' };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const build = path.resolve(opts.build);
const out = path.resolve(opts.out || fs.mkdtempSync(path.join(os.tmpdir(), 'discpass-web-test-')));
fs.mkdirSync(out, { recursive: true });

function findChromium() {
  if (opts.chromium) return opts.chromium;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}
const executablePath = findChromium();

// ---- a static server on loopback, as the page is meant to be hosted (no special headers) ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.txt': 'text/plain', '.png': 'image/png' };
const extraFiles = new Map();  // url path -> [type, body]: files the test serves beside the build
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (extraFiles.has(url.pathname)) {
    const [type, body] = extraFiles.get(url.pathname);
    res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    return res.end(body);
  }
  const file = path.join(build, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
  if (!file.startsWith(build) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    return res.end();
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium: a fresh profile per launch unless one is handed in (to reopen the same one) ----
const chromiumArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const profiles = [];
function newProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'discpass-chromium-'));
  profiles.push(dir);
  return dir;
}
async function launch(profile = newProfile(), viewport = { width: 540, height: 960 }) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: chromiumArgs, viewport, deviceScaleFactor: 1,
  });
  return context;
}
// The desktop build, headless and offscreen, as the pictures and lines to compare with.
function desktop(args) {
  return execFileSync(opts.desktop, ['--headless', ...args], {
    encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null', ASAN_OPTIONS: 'detect_leaks=0' },
  });
}
const scratch = (name) => fs.mkdtempSync(path.join(os.tmpdir(), `discpass-${name}-`));
// A page whose console lines are kept, with a wait for a line that matches.
async function open(context) {
  const page = context.pages()[0] || (await context.newPage());
  if (page.lines) return page;
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  page.lines = lines;
  page.waitLine = async (re, ms = 30000) => {
    const start = Date.now();
    for (;;) {
      const hit = lines.find((l) => re.test(l));
      if (hit) return hit;
      if (Date.now() - start > ms) throw new Error(`no console line ${re} within ${ms} ms; last lines:\n  ` + lines.slice(-15).join('\n  '));
      await new Promise((r) => setTimeout(r, 5));
    }
  };
  return page;
}

let passed = 0, failed = 0;
async function check(name, fn) {
  if (opts.only && !new RegExp(opts.only).test(name)) return;
  try {
    await fn();
    passed++;
    console.log(`ok - ${name}`);
  } catch (e) {
    failed++;
    console.log(`not ok - ${name}\n  ${String(e && e.stack || e).split('\n').join('\n  ')}`);
  }
}
function assert(cond, text) {
  if (!cond) throw new Error(text);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Compares two PNGs of the same size inside the browser (it decodes them): the share of pixels
// whose largest channel difference is above `threshold`, over the whole picture or within
// `region` ({x, y, width, height} as fractions of the picture).
async function differingShare(context, a, b, threshold = 40, region = { x: 0, y: 0, width: 1, height: 1 }) {
  const page = await context.newPage();
  const share = await page.evaluate(async ([a64, b64, threshold, region]) => {
    const load = (src) => new Promise((ok, bad) => { const i = new Image(); i.onload = () => ok(i); i.onerror = bad; i.src = src; });
    const [ia, ib] = await Promise.all([load('data:image/png;base64,' + a64), load('data:image/png;base64,' + b64)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}` };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    const x0 = Math.floor(region.x * ia.width), x1 = Math.ceil((region.x + region.width) * ia.width);
    const y0 = Math.floor(region.y * ia.height), y1 = Math.ceil((region.y + region.height) * ia.height);
    let off = 0;
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x) {
        const i = (y * ia.width + x) * 4;
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        if (d > threshold) off++;
      }
    }
    return { share: off / ((x1 - x0) * (y1 - y0)) };
  }, [fs.readFileSync(a).toString('base64'), fs.readFileSync(b).toString('base64'), threshold, region]);
  await page.close();
  if (share.size) throw new Error(`the pictures differ in size: ${share.size}`);
  return share.share;
}

// ---- the download: what a first visit fetches, raw and as a server sends it gzip-compressed ----
function downloadFigures(page) {
  const files = [`${page}.html`, `${page}.js`, `${page}.wasm`, `${page}.data`].filter((f) => fs.existsSync(path.join(build, f)));
  let raw = 0, gz = 0;
  const parts = files.map((f) => {
    const bytes = fs.readFileSync(path.join(build, f));
    const z = zlib.gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    gz += z;
    return `${f} ${(bytes.length / 1024).toFixed(0)} KiB (gzip ${(z / 1024).toFixed(0)} KiB)`;
  });
  console.log(`# download of ${page}: ${parts.join(', ')}; total ${(raw / 1048576).toFixed(2)} MiB raw, ${(gz / 1048576).toFixed(2)} MiB gzip`);
  return { raw, gz };
}

try {
  await check('the page says plainly that WebGL 2 is missing, and loads nothing', async () => {
    const context = await launch();
    await context.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };
    });
    const page = await open(context);
    const requested = [];
    page.on('request', (r) => requested.push(r.url()));
    await page.goto(`${base}/sandbox.html`);
    await page.waitForTimeout(300);
    const text = await page.textContent('#status');
    assert(/needs WebGL 2/.test(text), `the message reads: ${text}`);
    assert(!requested.some((u) => /\.(wasm|data|js)$/.test(u)), `it still fetched: ${requested.join(', ')}`);
    await context.close();
  });

  await check('the physics sandbox draws in WebGL 2 like the desktop build', async () => {
    downloadFigures('sandbox');
    const context = await launch();
    const times = [];
    let heap = 0;
    for (let i = 0; i < 5; ++i) {
      const page = await open(context);
      page.lines.length = 0;
      await page.goto(`${base}/sandbox.html?fixed-dt=0.02`);
      await page.waitLine(/^discpass: first frame/);
      times.push(await page.evaluate(() => Module.dpFirstFrameMs));
    }
    console.log(`# sandbox: first frame after ${times.map((t) => t.toFixed(0)).join(', ')} ms; median ${median(times).toFixed(0)} ms`);
    const page = context.pages()[0];
    const renderer = page.lines.find((l) => /renderer: /.test(l)) || '';
    assert(/OpenGL ES 3\.0 \(WebGL 2/.test(renderer), `renderer line: ${renderer}`);
    await page.waitForTimeout(1500);  // the discs settle
    heap = await page.evaluate(() => HEAP8.length);
    console.log(`# sandbox: wasm heap ${(heap / 1048576).toFixed(0)} MiB`);
    const shot = path.join(out, 'sandbox-web.png');
    await page.locator('#canvas').screenshot({ path: shot });
    if (opts.desktop) {
      const desk = path.join(out, 'sandbox-desktop.png');
      desktop(['--sandbox', '--fixed-dt', '0.02', '--frames', '120', '--screen', '540x960', '--screenshot', desk, '--screenshot-frame', '100']);
      const share = await differingShare(context, shot, desk);
      console.log(`# sandbox: ${(share * 100).toFixed(2)}% of the pixels differ from the desktop build's`);
      assert(share < 0.03, `${(share * 100).toFixed(2)}% of the pixels differ (more than 3%): see ${shot} and ${desk}`);
    }
    const errors = page.lines.filter((l) => /diag error|page error|Aborted/.test(l));
    assert(errors.length === 0, `errors on the console:\n  ${errors.join('\n  ')}`);
    await context.close();
  });

  await check('coins booked survive a reload made at once, one before IndexedDB has them, and a closed browser', async () => {
    const profile = newProfile();
    let context = await launch(profile);
    // On pages asked with "stall", IndexedDB takes writes and never finishes them: the tab goes
    // before the sync reports back, as a reload right after the booking may.
    await context.addInitScript(() => {
      if (!location.search.includes('stall')) return;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (...args) {
        const tx = transaction.apply(this, args);
        let dropped = false;  // a write was swallowed: the transaction then never reports back
        return new Proxy(tx, {
          get(target, name) {
            if (name === 'objectStore') {
              return (...a) => new Proxy(target.objectStore(...a), {
                get(store, key) {
                  if (key === 'put' || key === 'delete') return () => { dropped = true; return {}; };
                  const v = store[key];
                  return typeof v === 'function' ? v.bind(store) : v;
                },
              });
            }
            const v = target[name];
            return typeof v === 'function' ? v.bind(target) : v;
          },
          set(target, name, value) {
            target[name] = name === 'oncomplete' ? (e) => { if (!dropped) value(e); } : value;
            return true;
          },
        });
      };
    });
    let page = await open(context);
    await page.goto(`${base}/store-check.html`);
    assert(/^coins: 0 \(stored\)/.test(await page.waitLine(/^coins: /)), 'a fresh profile has coins');
    // Booked, then the page leaves in the same task.
    page.lines.length = 0;
    await page.goto(`${base}/store-check.html?book=150&reload`);
    await page.waitLine(/^booked 150: coins 150/);
    let read = await page.waitLine(/^coins: /);
    assert(/^coins: 150 /.test(read), `after the reload: ${read}`);
    await page.waitForTimeout(200);
    page.lines.length = 0;
    await page.goto(`${base}/store-check.html?book=100&reload&stall`);
    await page.waitLine(/^booked 100: coins 250/);
    read = await page.waitLine(/^coins: /);
    assert(/^coins: 250 /.test(read), `after the reload with IndexedDB stalled: ${read}\n  ${page.lines.join("\n  ")}`);
    assert(page.lines.some((l) => /put back from local storage/.test(l)), 'the copy in local storage was not put back');
    await page.waitLine(/saved to IndexedDB/);
    // Synced: the quick copy is dropped and IndexedDB alone has it, across a closed browser.
    assert(await page.evaluate(() => localStorage.getItem('discpass:data')) === null, 'the copy in local storage was kept');
    await context.close();
    context = await launch(profile);
    page = await open(context);
    await page.goto(`${base}/store-check.html`);
    const again = await page.waitLine(/^coins: /);
    assert(/^coins: 250 \(stored\)/.test(again), `after reopening the browser: ${again}`);
    await context.close();
  });

  const game = opts.game;
  const haveGame = fs.existsSync(path.join(build, `${game}.html`));
  const gameCheck = (name, fn) => haveGame ? check(name, fn)
    : (console.log(`skip - ${name} (no ${game}.html in ${build})`), Promise.resolve());
  // The menu, frame 31 of a fixed-step run, as the canvas shows it once the loop has stopped.
  // The game's screen is the canvas's size, as the desktop's --screen is its picture's.
  async function menuPicture(context, file, screen = '540x960') {
    const page = await open(context);
    page.lines.length = 0;
    await page.goto(`${base}/${game}.html?fixed-dt=0.02&seed=1&frames=31&screen=${screen}`);
    await page.waitLine(/^discpass: stopped after/);
    await page.locator('#canvas').screenshot({ path: file });
    return page;
  }
  const desktopMenu = (file, dataDir, screen = '540x960', frames = 31) => desktop(['--screen', screen, '--fixed-dt', '0.02',
    '--seed', '1', '--frames', String(frames), '--screenshot', file, '--screenshot-frame', String(frames - 1),
    '--data-dir', dataDir || scratch('menu')]);

  await gameCheck('the game loads to its menu, which looks as on the desktop', async () => {
    const figures = downloadFigures(game);
    assert(figures.gz <= 3 * 1048576 && figures.raw <= 10 * 1048576, 'the first download is over 3 MiB gzip or 10 MiB raw');
    const context = await launch();
    const times = [];
    for (let i = 0; i < 5; ++i) {
      const page = await open(context);
      page.lines.length = 0;
      await page.goto(`${base}/${game}.html`);
      await page.waitLine(/^discpass: first frame/);
      times.push(await page.evaluate(() => Module.dpFirstFrameMs));
    }
    console.log(`# ${game}: first menu frame after ${times.map((t) => t.toFixed(0)).join(', ')} ms; median ${median(times).toFixed(0)} ms`);
    const shot = path.join(out, 'web-menu.png');
    const page = await menuPicture(context, shot);
    const errors = page.lines.filter((l) => /diag error|page error|Aborted/.test(l));
    assert(errors.length === 0, `errors on the console:\n  ${errors.join('\n  ')}`);
    if (opts.desktop) {
      const desk = path.join(out, 'desktop-menu.png');
      desktopMenu(desk);
      const share = await differingShare(context, shot, desk);
      console.log(`# ${game}: ${(share * 100).toFixed(3)}% of the menu's pixels differ from the desktop build's`);
      assert(share < 0.01, `${(share * 100).toFixed(2)}% of the pixels differ (more than 1%): see ${shot} and ${desk}`);
    }
    await context.close();
  });

  await gameCheck('the first press turns sound on, and play pauses while the page is hidden', async () => {
    const context = await launch(newProfile(), { width: 270, height: 480 });
    // As a phone's browser does (headless Chromium lets sound start by itself): every audio
    // context starts suspended until the page resumes it.
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    const page = await open(context);
    await page.goto(`${base}/${game}.html?screen=270x480`);
    await page.waitLine(/^discpass: first frame/);
    await page.waitForTimeout(300);
    const before = await page.evaluate(() => Module._dp_web_sound_state());
    assert(before === 2, `before any press the sound is ${['not made', 'on', 'waiting'][before]}, not waiting`);
    // A press without its release (a drag has not ended yet) is enough.
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.9);
    await page.mouse.down();
    await page.waitLine(/^discpass: sound on/, 5000);
    assert(await page.evaluate(() => Module._dp_web_sound_state()) === 1, 'sound is not on after the press');
    await page.mouse.up();

    const frames = () => page.evaluate(() => Module._dp_web_frames());
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitLine(/page hidden: play paused/);
    const hiddenAt = await frames();
    await page.waitForTimeout(500);
    assert(await frames() === hiddenAt, 'frames ran while the page was hidden');
    await setHidden(false);
    await page.waitLine(/page shown: play goes on/);
    await page.waitForTimeout(500);
    assert(await frames() > hiddenAt, 'play did not go on when the page was shown again');
    await context.close();
  });

  await gameCheck('the autoplay wins the first two levels in the browser with the desktop build\'s lines', async () => {
    // A small canvas: software WebGL draws it quickly, and the autoplay needs no pictures.
    const context = await launch(newProfile(), { width: 108, height: 192 });
    const page = await open(context);
    await page.goto(`${base}/${game}.html?autoplay&fixed-dt=0.02&seed=1`);
    let heap = 0, inUse = 0;
    const levels = [];
    const start = Date.now();
    while (levels.length < 2) {
      const [memory, used] = await page.evaluate(() => (typeof HEAP8 === 'undefined' || !Module._dp_web_heap_in_use
        ? [0, 0] : [HEAP8.length, Module._dp_web_heap_in_use()]));
      heap = Math.max(heap, memory);
      inUse = Math.max(inUse, used);
      levels.splice(0, levels.length, ...page.lines.filter((l) => /^level \d+ /.test(l)));
      if (Date.now() - start > 20 * 60 * 1000) throw new Error(`two levels not played in 20 minutes: ${levels.join('; ')}`);
      await page.waitForTimeout(250);
    }
    const frames = await page.evaluate(() => Module._dp_web_frames());
    const stepMs = await page.evaluate(() => Module._dp_web_mean_step_ms());
    console.log(`# autoplay: ${levels.join(' | ')}`);
    console.log(`# autoplay: ${frames} frames in ${((Date.now() - start) / 1000).toFixed(0)} s, ${stepMs.toFixed(1)} ms of game code a frame; wasm memory at most ${(heap / 1048576).toFixed(0)} MiB, of it in use at most ${(inUse / 1048576).toFixed(1)} MiB`);
    assert(heap <= 128 * 1048576, `the wasm heap grew to ${(heap / 1048576).toFixed(0)} MiB (over 128)`);
    assert(levels.every((l) => / win /.test(l)), `not won: ${levels.join('; ')}`);
    if (opts.desktop) {
      const want = desktop(['--autoplay', '--fixed-dt', '0.02', '--seed', '1', '--data-dir', scratch('autoplay')])
        .split('\n').filter((l) => /^level \d+ /.test(l)).slice(0, 2);
      // The same passes, grades and coins; the level's time may differ by a few frames, as the C
      // libraries' last bits of sin, cos and the like differ between the two builds.
      const played = (lines) => lines.map((l) => l.replace(/ time=[\d.]+s$/, ''));
      console.log(`# autoplay on the desktop: ${want.join(' | ')}`);
      assert(JSON.stringify(played(levels.slice(0, 2))) === JSON.stringify(played(want)),
        `the desktop build plays:\n  ${want.join('\n  ')}`);
    }
    await context.close();
  });

  await gameCheck('a scripted Very Good pass stores 150 coins, and a reload 100 ms after the booking shows them', async () => {
    extraFiles.set('/very-good-pass.txt', ['text/plain', fs.readFileSync(new URL('very-good-pass.txt', import.meta.url))]);
    // A half-size canvas: software WebGL draws its frames quickly. The page itself reloads: once
    // the pass is graded, the next write the store keeps is the booking, and the page asks for the
    // menu in that same moment.
    const context = await launch(newProfile(), { width: 270, height: 480 });
    // 120 frames: the coin counter has counted up to what is stored.
    const menu = `${base}/${game}.html?fixed-dt=0.02&seed=1&frames=120&screen=270x480`;
    await context.addInitScript((menu) => {
      if (!location.search.includes('script=')) return;
      let graded = false;
      const watch = (text) => {
        if (/Distance: /.test(text)) graded = true;  // the game's log, on stderr (console.warn)
        if (graded && /^storage: write \d+ kept/.test(text)) {
          graded = false;
          // Asked for at once, inside the frame that booked; the browser starts it when it may.
          sessionStorage.setItem('bookedAt', String(performance.timeOrigin + performance.now()));
          location.assign(menu);
        }
      };
      for (const level of ['log', 'warn']) {
        const original = console[level].bind(console);
        console[level] = (...args) => {
          original(...args);
          watch(String(args[0]));
        };
      }
    }, menu);
    const page = await open(context);
    await page.goto(`${base}/${game}.html?script=/very-good-pass.txt&fixed-dt=0.04&seed=3&screen=270x480&keep-log`);
    await page.waitLine(/Distance: 3\.4/);
    await page.waitForURL(menu, { timeout: 60000 });
    await page.waitLine(/^discpass: stopped after 120 frames/);
    // From the booking to the start of the new page's navigation, on the browser's clock.
    const after = await page.evaluate(() => performance.timeOrigin - Number(sessionStorage.getItem('bookedAt')));
    console.log(`# coins: the reload started ${after.toFixed(0)} ms after the booking was written`);
    assert(after <= 100, `the reload came ${after.toFixed(0)} ms after the booking, not within 100 ms`);
    const shot = path.join(out, 'web-menu-150.png');
    await page.locator('#canvas').screenshot({ path: shot });
    page.lines.length = 0;
    await page.goto(`${base}/store-check.html`);
    const read = await page.waitLine(/^coins: /);
    assert(/^coins: 150 \(stored\)/.test(read), `stored after the pass: ${read}`);
    if (opts.desktop) {
      const data = scratch('coins');
      desktop(['--fixed-dt', '0.04', '--seed', '3', '--screen', '270x480', '--input-script',
        fileURLToPath(new URL('very-good-pass.txt', import.meta.url)), '--data-dir', data]);
      const desk = path.join(out, 'desktop-menu-150.png');
      desktopMenu(desk, data, '270x480', 120);
      const share = await differingShare(context, shot, desk);
      // The coin counter (top right) on its own, where another number would show.
      const counter = await differingShare(context, shot, desk, 40, { x: 0.55, y: 0, width: 0.45, height: 0.12 });
      console.log(`# coins: the menu differs from the desktop's with 150 coins in ${(share * 100).toFixed(3)}% of its pixels, ${(counter * 100).toFixed(2)}% of the counter's`);
      assert(share < 0.01 && counter < 0.01, `the menu after the reload differs from the desktop's with 150 coins: see ${shot}`);
    }
    await context.close();
  });
} finally {
  server.close();
  // A closing Chromium may still be writing its profile for a moment.
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

console.log(`# pictures in ${out}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
