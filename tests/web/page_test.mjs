// Drives the browser page in headless Chromium at a phone's size, with touch.
//
// usage: node page_test.mjs touch|autoplay|offline --web DIR --serve SCRIPT --out DIR
//   touch:    the page loads cleanly, the wheel scrolls a list, taps start a run and jump, so do a
//             key and a gamepad's face button (Start pauses), the hidden page pauses and
//             saves, menu and run shots have real content
//   autoplay: the page's figures at the phone's density (printed as one JSON line), then the
//             bot wins 3 levels and a reload still holds them
//   offline:  installable; with the network off a reload starts the game and plays a level;
//             a new build is taken at the next start with the profile intact; a second tab
//             says the game is open elsewhere and never writes the profile
//   tabs:     on a plain-http network address (not a secure page) a second tab is refused and
//             never writes; the first tab's close lets the next one start at once; a tab
//             frozen in the middle of a save holds the store, and a new tab says it waits for
//             the storage and gives up after 15 s with the profile untouched
//   frozen:   on that address, a frozen tab that still answers keeps the game and plays on
//             when it wakes; a new tab says it waits for one that does not answer, takes over,
//             and the woken tab stops and never writes over the new tab's progress
//   landscape: a phone held sideways is asked to turn it and a run waits meanwhile; a wide
//             window with a mouse plays without the message
//   crash:    the tab's renderer crashes 0 to 60 ms after a purchase or a level's result has
//             shown; the reopened page holds what was shown, in every trial
// SMASHWAY_WEB_PICTURES=1 also copies the shots to docs/pictures/ (for the README).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { launchChromium, freshProfileDir, startServer, lanFlags, lanAddress } from './browser.mjs';
import { checkShot, decodePng, shotFigures } from './png.mjs';

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const LEVELS = 3;
const BUDGET_S = { touch: 90, autoplay: 220, offline: 200, crash: 240, tabs: 100, frozen: 100, landscape: 90 };

function parseArgs(argv) {
  const [session, ...rest] = argv;
  if (!(session in BUDGET_S)) throw new Error(`first argument must be one of ${Object.keys(BUDGET_S).join(', ')}, not ${session ?? 'nothing'}`);
  const opts = { session };
  for (let i = 0; i < rest.length; i += 2) {
    const key = rest[i]?.replace(/^--/, '');
    if (!['web', 'serve', 'out'].includes(key) || rest[i + 1] === undefined) throw new Error(`unknown or incomplete option ${rest[i]}`);
    opts[key] = path.resolve(rest[i + 1]);
  }
  for (const key of ['web', 'serve', 'out']) if (!opts[key]) throw new Error(`--${key} is missing`);
  if (!fs.existsSync(path.join(opts.web, 'index.html'))) throw new Error(`${opts.web}/index.html is missing: build the web tree first`);
  fs.mkdirSync(opts.out, { recursive: true });
  return opts;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function withTimeout(promise, seconds, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not pass within ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}
let current = 'start-up';

async function step(name, fn) {
  current = name;
  const t0 = Date.now();
  try {
    const note = await fn();
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${note ? `: ${note}` : ''}`);
  } catch (e) {
    e.step = name;
    throw e;
  }
}

// Console errors, page errors and failed loads; any of them fails the step it happens in.
function watchErrors(page) {
  const errors = [];
  const lines = [];
  // The browser asks for /favicon.ico by itself when a page names no icon; that miss is
  // the browser's, not the page's.
  const ownMiss = (url) => new URL(url, 'http://x/').pathname === '/favicon.ico';
  page.on('console', (m) => {
    if (m.type() === 'error' && !(m.location()?.url && ownMiss(m.location().url))) errors.push(`console: ${m.text()}`);
    else if (m.type() === 'log') lines.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => errors.push(`load failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => { if (r.status() >= 400 && !ownMiss(r.url())) errors.push(`load failed: ${r.url()} (HTTP ${r.status()})`); });
  return {
    lines,
    check() {
      if (errors.length) throw new Error(`the page reported errors:\n  ${errors.join('\n  ')}`);
    },
  };
}

const state = (page) => page.evaluate(() => window.smashway?.state?.() ?? null);

// Polls the page until test(state) holds; the failure names what was awaited and the last state.
async function until(page, what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    last = await state(page);
    if (last && test(last)) return last;
    if (Date.now() > end) {
      throw new Error(`${what} did not happen within ${seconds} s; last state: ${JSON.stringify(brief(last))}`);
    }
    await sleep(50);
  }
}

function brief(s) {
  if (!s) return 'window.smashway.state() not there';
  const { records, ...rest } = s;
  return { ...rest, records: records?.length };
}

const rectNow = (page, name) => page.evaluate((n) => window.smashway?.rectOf?.(n) ?? null, name);

// The rectangle once it is shown and has stopped moving (panels slide and grow in).
async function rectOf(page, name, seconds) {
  const end = Date.now() + seconds * 1000;
  let before = null;
  for (;;) {
    const r = await rectNow(page, name);
    if (r && r.w > 0 && r.h > 0 && JSON.stringify(r) === JSON.stringify(before)) return r;
    if (Date.now() > end) throw new Error(`rectOf("${name}") gave no steady rectangle within ${seconds} s (got ${JSON.stringify(r)})`);
    before = r;
    await sleep(100);
  }
}

// One finger down and up at the centre of a rectangle given in page coordinates.
async function tap(page, cdp, r) {
  const scroll = await page.evaluate(() => [window.scrollX, window.scrollY]);
  const point = { x: r.x + r.w / 2 - scroll[0], y: r.y + r.h / 2 - scroll[1], id: 1, radiusX: 8, radiusY: 8, force: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Page.captureScreenshot on the page's own session, the one holding the phone's metrics (a
// second session would capture at CSS size, and a scaled clip resets the page's ratio).
async function shot(page, out, name, check = checkShot) {
  const buf = Buffer.from(await page.screenshot({ type: 'png', captureBeyondViewport: false }));
  const file = path.join(out, `${name}.png`);
  fs.writeFileSync(file, buf);
  const line = check(buf, file);
  if (process.env.SMASHWAY_WEB_PICTURES === '1') {
    const pictures = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'docs', 'pictures');
    fs.copyFileSync(file, path.join(pictures, `${name}.png`));
  }
  return line;
}

async function openPhonePage(browser) {
  const [page] = await browser.pages();
  await page.setViewport(PHONE);
  return { page, cdp: await page.createCDPSession() };
}

// Two ways a phone's page goes out of sight: another tab comes to the front, or the
// browser's window is minimised (the home screen).
const HIDE_WAYS = [
  {
    name: 'another tab in front',
    async hide(browser) { this.other = await browser.newPage(); },
    async show(page) { await page.bringToFront(); await this.other.close(); },
  },
  {
    name: 'window minimised',
    async hide(browser, cdp) {
      this.windowId = (await cdp.send('Browser.getWindowForTarget')).windowId;
      await cdp.send('Browser.setWindowBounds', { windowId: this.windowId, bounds: { windowState: 'minimized' } });
    },
    async show(page, cdp) {
      await cdp.send('Browser.setWindowBounds', { windowId: this.windowId, bounds: { windowState: 'normal' } });
      await page.bringToFront();
    },
  },
];

// Rises of the hero within a second of game time after press() (watched every frame, so a
// short jump is not missed), after waiting for it to stand on the road: low for a jump's
// length, as a jump ends low too and a press then does nothing.
async function heroRisesAfter(page, what, press) {
  const low = (x) => x.screen === 'run' && !x.runPaused && x.heroHeight < 0.05;
  for (;;) {
    const from = await until(page, `the hero on the road before ${what}`, 10, low);
    const stayed = await page.evaluate((g0) => new Promise((resolve) => {
      (function frame() {
        const s = window.smashway.state();
        if (s.heroHeight >= 0.05) resolve(false);
        else if (s.gameTime - g0 > 1.2) resolve(true);
        else requestAnimationFrame(frame);
      })();
    }), from.gameTime);
    if (stayed) break;
  }
  const watch = page.evaluate(() => new Promise((resolve) => {
    const g0 = window.smashway.state().gameTime;
    let top = 0;
    (function frame() {
      const s = window.smashway.state();
      top = Math.max(top, s.heroHeight);
      if (top > 0.3 || s.gameTime - g0 > 1) resolve(top);
      else requestAnimationFrame(frame);
    })();
  }));
  await press();
  const top = await withTimeout(watch, 30, `a second of game time after ${what}`);
  if (!(top > 0.3)) throw new Error(`after ${what} the hero rose only ${top.toFixed(3)} in a second of game time`);
  return top;
}

// A pretend gamepad in the browser's Gamepad API, standard mapping, with the held buttons.
async function holdPad(page, held) {
  await page.evaluate((held) => {
    const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: held.includes(i), touched: held.includes(i), value: held.includes(i) ? 1 : 0 }));
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0], buttons };
    navigator.getGamepads = () => [pad];
  }, held);
}

// In a run a letter key and a gamepad's face button jump, and the gamepad's Start pauses.
async function keysAndGamepadStep(page, cdp, log) {
  const notes = [];
  let top = await heroRisesAfter(page, 'the key A', () => page.keyboard.press('KeyA'));
  notes.push(`A: ${top.toFixed(2)} up`);
  top = await heroRisesAfter(page, 'the gamepad\'s A', async () => {
    await holdPad(page, [0]);
    // Held until the game has had frames to see it: under load one frame can outlast a short
    // hold in real time.
    await page.evaluate(() => new Promise((resolve) => {
      const g0 = window.smashway.state().gameTime;
      (function frame() {
        const s = window.smashway.state();
        if (s.heroHeight >= 0.05 || s.gameTime - g0 > 0.3) resolve();
        else requestAnimationFrame(frame);
      })();
    }));
    await holdPad(page, []);
  });
  notes.push(`pad A: ${top.toFixed(2)} up`);
  await holdPad(page, [9]);
  await until(page, 'the run paused by Start', 5, (x) => x.runPaused);
  await holdPad(page, []);
  await tap(page, cdp, await rectOf(page, 'ResumeButton', 5));
  await until(page, 'the run going on again', 10, (x) => !x.runPaused);
  log.check();
  notes.push('Start paused');
  return notes.join(', ');
}

async function touchSession(opts, server) {
  const browser = await launchChromium(freshProfileDir('touch'));
  try {
    const { page, cdp } = await openPhonePage(browser);
    const log = watchErrors(page);

    await step('shot check rejects a blank page', async () => {
      await page.goto('about:blank');
      try {
        await shot(page, opts.out, 'web-blank');
      } catch (e) {
        if (/looks blank or flat/.test(e.message)) return 'rejected';
        throw e;
      }
      throw new Error('a blank page passed the shot check');
    });

    await step('a) page loads without errors and draws', async () => {
      await page.goto(server.url, { waitUntil: 'load', timeout: 30000 });
      const s = await until(page, 'state().ready', 30, (x) => x.ready === true);
      log.check();
      const size = `${s.cssWidth}x${s.cssHeight} CSS px at ${s.pixelRatio}`;
      // The game may draw below the device's ratio (it caps it to save fill), never above it
      // and never below one canvas pixel per CSS pixel.
      if (s.cssWidth !== PHONE.width || s.cssHeight !== PHONE.height || !(s.pixelRatio >= 1 && s.pixelRatio <= PHONE.deviceScaleFactor + 1e-6)) {
        throw new Error(`the game's canvas is ${size}, not the phone's ${PHONE.width}x${PHONE.height} at 1 to ${PHONE.deviceScaleFactor}`);
      }
      return `screen ${s.screen}, ${size}`;
    });

    await step('a browser that asks for reduced motion gets the calm screens, and only then', async () => {
      if ((await state(page)).reduceFlashing !== false) throw new Error('calm screens with nothing asked for');
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      await until(page, 'reduce flashing on', 5, (x) => x.reduceFlashing === true);
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
      await until(page, 'reduce flashing off again', 5, (x) => x.reduceFlashing === false);
      return 'followed the browser';
    });

    await step('the first start asks for the terms; a tap accepts them', async () => {
      await until(page, 'the menu', 30, (x) => x.screen === 'menu');
      await rectOf(page, 'TapToPlayButton', 10);
      await sleep(500);
      if (!(await rectNow(page, 'AcceptButton'))) return 'not asked';
      await tap(page, cdp, await rectOf(page, 'AcceptButton', 5));
      const end = Date.now() + 5000;
      while (await rectNow(page, 'AcceptButton')) {
        if (Date.now() > end) throw new Error('the terms panel stayed after a tap on AcceptButton');
        await sleep(100);
      }
      log.check();
      return 'accepted';
    });

    await step('the mouse wheel scrolls the shop\'s list', async () => {
      await tap(page, cdp, await rectOf(page, 'ShopButton', 5));
      const before = await rectOf(page, 'AvailableTitle', 5);
      const view = await rectOf(page, 'ShopScroll', 5);
      const scroll = await page.evaluate(() => [window.scrollX, window.scrollY]);
      await cdp.send('Input.dispatchMouseEvent', {
        type: 'mouseWheel', x: view.x + view.w / 2 - scroll[0], y: view.y + view.h / 2 - scroll[1], deltaX: 0, deltaY: 200,
      });
      const end = Date.now() + 5000;
      let after = await rectNow(page, 'AvailableTitle');
      while (!(after && after.y < before.y - 1)) {
        if (Date.now() > end) throw new Error(`the list did not move up after a wheel turn down (title at ${before.y}, then ${after?.y})`);
        await sleep(100);
        after = await rectNow(page, 'AvailableTitle');
      }
      await tap(page, cdp, await rectOf(page, 'CloseShopButton', 5));
      await until(page, 'the menu after the shop', 10, (x) => x.screen === 'menu');
      log.check();
      return `title from y ${before.y.toFixed(0)} to ${after.y.toFixed(0)}`;
    });

    await step('f) menu shot has real content', async () => {
      await sleep(500); // the panel's exit motion
      const line = await shot(page, opts.out, 'web-menu');
      log.check();
      return line;
    });

    await step('b) a tap on the play button starts a run; a tap on the jump area jumps', async () => {
      await tap(page, cdp, await rectOf(page, 'TapToPlayButton', 5));
      await until(page, 'the run after tapping TapToPlayButton', 20, (x) => x.screen === 'run');
      const jump = await rectOf(page, 'JumpArea', 5);
      const before = await state(page);
      if (before.heroHeight > 0.3) throw new Error(`the hero is already ${before.heroHeight} up before the tap`);
      // Watch every frame for a second of game time (a slow machine draws few frames; the
      // game keeps its clock), so a short jump is not missed between polls.
      const watch = page.evaluate(() => new Promise((resolve) => {
        const g0 = window.smashway.state().gameTime;
        let top = 0;
        (function frame() {
          const s = window.smashway.state();
          top = Math.max(top, s.heroHeight);
          if (top > 0.3 || s.gameTime - g0 > 1) resolve({ top, after: s.gameTime - g0 });
          else requestAnimationFrame(frame);
        })();
      }));
      await tap(page, cdp, jump);
      const { top, after } = await withTimeout(watch, 30, 'a second of game time after the tap');
      if (!(top > 0.3)) throw new Error(`after a tap on JumpArea the hero rose only ${top.toFixed(3)} in a second of game time`);
      log.check();
      return `hero ${top.toFixed(2)} up ${after.toFixed(2)} s of game time after the tap`;
    });

    await step('a key and a gamepad\'s face button jump in a run; Start pauses', () => keysAndGamepadStep(page, cdp, log));

    await step('f) run shot has real content', async () => {
      const line = await shot(page, opts.out, 'web-run');
      log.check();
      return line;
    });

    await step('e) a hidden page pauses the game and saves', async () => {
      const notes = [];
      for (const way of HIDE_WAYS) {
        const before = await state(page);
        await way.hide(browser, cdp);
        const hidden = await page.evaluate(() => document.visibilityState);
        if (hidden !== 'hidden') throw new Error(`${way.name}: the page is still ${hidden}`);
        const paused = await until(page, `${way.name}: pause and a finished sync`, 10,
          (x) => x.paused && x.hidden && x.syncs > before.syncs && !x.syncing);
        if (!paused.lastSyncOk) throw new Error(`${way.name}: the sync on hiding failed (lastSyncOk false)`);
        await sleep(1500);
        const later = await state(page);
        if (later.gameTime !== paused.gameTime) {
          throw new Error(`${way.name}: game time went on while hidden (${paused.gameTime} -> ${later.gameTime})`);
        }
        await way.show(page, cdp);
        const shown = await until(page, `${way.name}: the page shown again`, 10, (x) => !x.paused && !x.hidden);
        if (paused.screen === 'run') {
          // A run waits on its pause window until the player resumes it.
          if (!paused.runPaused || !shown.runPaused) throw new Error(`${way.name}: the run was not paused`);
          await sleep(500);
          const waiting = await state(page);
          if (waiting.gameTime !== later.gameTime) {
            throw new Error(`${way.name}: game time went on under the pause window (${later.gameTime} -> ${waiting.gameTime})`);
          }
          await tap(page, cdp, await rectOf(page, 'ResumeButton', 5));
        }
        await until(page, `${way.name}: the game goes on`, 10, (x) => !x.runPaused && x.gameTime > later.gameTime);
        notes.push(`${way.name}: syncs ${before.syncs} -> ${paused.syncs}, screen ${paused.screen}${paused.runPaused ? ' (paused)' : ''}`);
      }
      log.check();
      return notes.join('; ');
    });
  } finally {
    await browser.close();
  }
}

// Frame stamps and the moment the game first says ready, kept by the page from its first script.
function pageRecorder() {
  const stamps = new Float64Array(1 << 15);
  let n = 0;
  window.__frames = { stamps, count: () => n, readyAt: null };
  (function frame(t) {
    stamps[n++ & (stamps.length - 1)] = t;
    if (window.__frames.readyAt === null && window.smashway?.state?.().ready) window.__frames.readyAt = performance.now();
    requestAnimationFrame(frame);
  })(performance.now());
}

// Median and 95th percentile of the frame intervals since frame number `from`.
async function frameFigures(page, from) {
  const stamps = await page.evaluate((n) => {
    const f = window.__frames;
    const out = [];
    for (let i = Math.max(n, f.count() - f.stamps.length); i < f.count(); i++) out.push(f.stamps[i & (f.stamps.length - 1)]);
    return out;
  }, from);
  const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).filter((g) => g > 0).sort((a, b) => a - b);
  // A figure, not a check: a slow machine reports what it drew.
  if (gaps.length === 0) return { median: null, p95: null, frames: 0, seconds: 0 };
  return {
    median: +percentile(gaps, 0.5).toFixed(1),
    p95: +percentile(gaps, 0.95).toFixed(1),
    frames: gaps.length,
    seconds: +((stamps.at(-1) - stamps[0]) / 1000).toFixed(1),
  };
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function downloadSizes(dir) {
  const files = fs.readdirSync(dir).filter((f) => !/\.(br|gz)$/.test(f) && fs.statSync(path.join(dir, f)).isFile()).sort();
  const rows = files.map((file) => {
    const raw = fs.readFileSync(path.join(dir, file));
    return {
      file,
      raw: raw.length,
      gzip: zlib.gzipSync(raw, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(raw, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
          [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length,
        },
      }).length,
    };
  });
  const total = rows.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }), { raw: 0, gzip: 0, brotli: 0 });
  return { files: rows, total };
}

// The page's figures at the phone's full density: time to the first frame, and frame times
// over 10 s of a bot run at the real game speed.
async function measureSession(figures, server) {
  const browser = await launchChromium(freshProfileDir('figures'));
  try {
    figures.browser = await browser.version();
    const { page } = await openPhonePage(browser);
    const log = watchErrors(page);
    await page.evaluateOnNewDocument(pageRecorder);
    await step('figures: first frame and frame times of a bot run at the phone\'s density', async () => {
      await page.goto(`${server.url}?autoplay=1&seed=1&levels=1`, { waitUntil: 'load', timeout: 30000 });
      await until(page, 'state().ready', 30, (x) => x.ready === true);
      // The recorder notes ready on the frame after the game's first one.
      const readyAt = await page.waitForFunction(() => window.__frames.readyAt, { polling: 50, timeout: 5000 });
      figures.firstFrameMs = Math.round(await readyAt.jsonValue());
      await until(page, "the bot's first run", 30, (x) => x.screen === 'run');
      const n0 = await page.evaluate(() => window.__frames.count());
      await sleep(10000);
      figures.frameMs = await frameFigures(page, n0);
      figures.frameMs.pixelRatio = (await state(page)).pixelRatio;
      log.check();
      return `first frame after ${figures.firstFrameMs} ms, frames ${JSON.stringify(figures.frameMs)}`;
    });
  } finally {
    await browser.close();
  }
}

// Software GL cannot fill a phone's 2x canvas fast enough on two cores for three levels in
// good time, so the levels play on the phone's CSS viewport at one device pixel per CSS
// pixel, with the game clock at 4x (the bot's steps stay at most 1/30 s).
const LEVELS_PHONE = { ...PHONE, deviceScaleFactor: 1 };
const LEVELS_SPEED = 4;

async function autoplaySession(opts, server) {
  const figures = { date: new Date().toISOString().slice(0, 10), viewport: PHONE };
  await measureSession(figures, server);
  const browser = await launchChromium(freshProfileDir('autoplay'));
  try {
    const [page] = await browser.pages();
    await page.setViewport(LEVELS_PHONE);
    const log = watchErrors(page);
    const url = `${server.url}?autoplay=1&seed=1&levels=${LEVELS}&speed=${LEVELS_SPEED}`;
    let start;

    await step('a) autoplay page loads without errors', async () => {
      await page.goto(url, { waitUntil: 'load', timeout: 30000 });
      start = await until(page, 'state().ready', 30, (x) => x.ready === true);
      log.check();
      return `profile ${JSON.stringify(start.profile)}`;
    });

    await step(`c) the bot wins ${LEVELS} levels`, async () => {
      const done = await until(page, `${LEVELS} finished levels`, 120, (x) => x.records.length >= LEVELS);
      const lost = done.records.filter((r) => r.result !== 'win');
      if (lost.length) throw new Error(`the bot did not win every level: ${JSON.stringify(lost)}`);
      const printed = log.lines.filter((l) => l.startsWith('{')).map((l) => { try { return JSON.parse(l); } catch { return null; } })
        .filter((r) => r && 'result' in r && 'level' in r);
      if (printed.length !== done.records.length) {
        throw new Error(`state().records holds ${done.records.length} levels but the console printed ${printed.length}`);
      }
      await sleep(2000);
      const after = await state(page);
      if (after.records.length !== LEVELS) throw new Error(`the bot went on after ${LEVELS} levels: ${after.records.length} records`);
      log.check();
      figures.levelSeconds = done.records.map((r) => r.seconds);
      return done.records.map((r) => `${r.world}/${r.level} ${r.result}`).join(', ');
    });

    await step(`d) after a reload the profile holds the ${LEVELS} levels`, async () => {
      // Nothing may be in flight when the page goes: the test is what IndexedDB kept.
      await until(page, 'the last sync to finish', 10, (x) => !x.syncing && x.syncs > 0);
      await page.goto(server.url, { waitUntil: 'load', timeout: 30000 });
      const s = await until(page, 'state().ready after the reload', 30, (x) => x.ready === true);
      log.check();
      if (s.profile.world !== start.profile.world || s.profile.level !== start.profile.level + LEVELS) {
        throw new Error(`profile after reload is ${JSON.stringify(s.profile)}, expected level ${start.profile.level + LEVELS} of world ${start.profile.world} (from ${JSON.stringify(start.profile)})`);
      }
      return `profile ${JSON.stringify(start.profile)} -> ${JSON.stringify(s.profile)}`;
    });
  } finally {
    await browser.close();
  }
  figures.download = downloadSizes(opts.web);
  const line = JSON.stringify(figures);
  fs.writeFileSync(path.join(opts.out, 'web-figures.json'), `${line}\n`);
  console.log(line);
}

// A copy of the built page that the session can turn into a "new build": a changed page.js
// and the service worker made again over the files, as the build makes it.
function copyPage(from) {
  const dir = freshProfileDir('served');
  for (const f of fs.readdirSync(from)) fs.copyFileSync(path.join(from, f), path.join(dir, f));
  return dir;
}
function makeNewBuild(dir) {
  const source = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');
  fs.appendFileSync(path.join(dir, 'page.js'), '\nwindow.smashwayTestBuild = 2;\n');
  for (const f of ['page.js', 'sw.js']) for (const z of ['.br', '.gz']) fs.rmSync(path.join(dir, f + z), { force: true });
  const r = spawnSync('cmake', [`-DDIR=${dir}`, `-DIN=${path.join(source, 'sw.js.in')}`, `-DOUT=${path.join(dir, 'sw.js')}`,
    '-P', path.join(source, 'MakeServiceWorker.cmake')], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`making the new build's service worker failed: ${r.stderr}`);
}

const build = (page) => page.evaluate(() => window.smashwayTestBuild ?? 1);
const waitingWorker = (page) => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting);

async function offlineSession(opts) {
  const served = copyPage(opts.web);
  const server = await startServer(opts.serve, served);
  const browser = await launchChromium(freshProfileDir('offline'));
  try {
    const [page] = await browser.pages();
    await page.setViewport(LEVELS_PHONE);
    const cdp = await page.createCDPSession();
    const log = watchErrors(page);
    const oneLevel = `${server.url}?autoplay=1&seed=1&levels=1&speed=${LEVELS_SPEED}`;
    const playOne = async (what) => {
      const s = await until(page, `${what}: a won level`, 90, (x) => x.records.length >= 1);
      if (s.records[0].result !== 'win') throw new Error(`${what}: the level was not won: ${JSON.stringify(s.records[0])}`);
      return until(page, `${what}: the save synced`, 10, (x) => !x.syncing && x.syncs > 0);
    };
    let level = 0;
    let firstVisit = '';

    await step('installable, and the service worker keeps the build', async () => {
      await page.goto(oneLevel, { waitUntil: 'load', timeout: 30000 });
      await until(page, 'state().ready', 30, (x) => x.ready === true);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The worker's copy comes from what the page loaded: no file is sent whole twice.
      const sent = server.requests().filter((r) => r.status === 200);
      const twice = [...new Set(sent.map((r) => r.path))].filter((p) => sent.filter((r) => r.path === p).length > 1);
      const bytes = server.requests().reduce((t, r) => t + r.bytes, 0);
      if (twice.length) throw new Error(`the first visit sent ${twice.join(', ')} twice (${bytes} bytes in all)`);
      firstVisit = `first visit ${server.requests().length} requests, ${bytes} bytes`;
      level = (await playOne('first visit')).profile.level;
      log.check();
      return `no installability errors; ${firstVisit}; profile at level ${level}`;
    });

    await step('with the network off a reload starts the game and plays a level', async () => {
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load', timeout: 30000 });
      await until(page, 'state().ready offline', 30, (x) => x.ready === true);
      const s = await playOne('offline');
      await page.setOfflineMode(false);
      if (s.profile.level !== level + 1) throw new Error(`offline the profile went from level ${level} to ${s.profile.level}`);
      level = s.profile.level;
      log.check();
      return `level ${level}`;
    });

    await step('a new build is taken at the next start, never during a run, and the profile is intact', async () => {
      makeNewBuild(served);
      // This start is served by the old build; the browser fetches the new worker meanwhile.
      await page.goto(server.url, { waitUntil: 'load', timeout: 30000 });
      await until(page, 'state().ready', 30, (x) => x.ready === true);
      const end = Date.now() + 30000;
      while (!(await waitingWorker(page))) {
        if (Date.now() > end) throw new Error('the new build was not installed within 30 s');
        await sleep(200);
      }
      const before = await state(page);
      await sleep(1500);
      const running = await state(page);
      if ((await build(page)) !== 1 || running.frame <= before.frame) throw new Error('the running game changed build or stopped while the new one waited');
      await page.reload({ waitUntil: 'load', timeout: 30000 });
      // The starting page takes the waiting build and loads again: wait through that.
      const until2 = Date.now() + 30000;
      let now = 1;
      let s = null;
      for (;;) {
        try {
          now = await build(page);
          s = await state(page);
          if (now === 2 && s?.ready) break;
        } catch { /* the page is loading again */ }
        if (Date.now() > until2) throw new Error(`the next start still runs build ${now} (state ${JSON.stringify(brief(s))})`);
        await sleep(200);
      }
      if (s.profile.level !== level) throw new Error(`the profile is at level ${s.profile.level} after the update, not ${level}`);
      log.check();
      return `build 2 at the next start, profile at level ${level}`;
    });

    await step('a second tab says the game is open elsewhere and never writes the profile', async () => {
      await page.goto(oneLevel, { waitUntil: 'load', timeout: 30000 });
      await until(page, 'state().ready', 30, (x) => x.ready === true);
      const second = await browser.newPage();
      await second.setViewport(LEVELS_PHONE);
      const secondLog = watchErrors(second);
      await second.goto(server.url, { waitUntil: 'load', timeout: 30000 });
      const s2 = await until(second, 'the open-elsewhere message', 30, (x) => x.openElsewhere === true);
      const note = await second.evaluate(() => document.getElementById('splash-note').textContent);
      if (s2.ready || !/open in another tab or window/.test(note)) throw new Error(`the second tab shows "${note}" (ready ${s2.ready})`);
      secondLog.check();
      await page.bringToFront();
      // The first tab plays on and saves while the second is open.
      const s = await playOne('the first tab');
      level = s.profile.level;
      await second.close();
      await page.close();
      const third = await browser.newPage();
      await third.setViewport(LEVELS_PHONE);
      await third.goto(server.url, { waitUntil: 'load', timeout: 30000 });
      const s3 = await until(third, 'state().ready in a new tab', 30, (x) => x.ready === true);
      if (s3.profile.level !== level) throw new Error(`after both tabs closed the profile is at level ${s3.profile.level}, the first tab saved ${level}`);
      return `second tab refused; profile at level ${level}`;
    });
  } finally {
    await browser.close();
    server.stop();
  }
}

// The page's own line on its splash (what it waits for, why it stopped).
const noteOf = (page) => page.evaluate(() => document.getElementById('splash-note').textContent);

async function untilNote(page, what, seconds, re) {
  const end = Date.now() + seconds * 1000;
  let text = '';
  for (;;) {
    text = await noteOf(page);
    if (re.test(text)) return text;
    if (Date.now() > end) throw new Error(`${what}: the page did not say ${re} within ${seconds} s; it says "${text}"`);
    await sleep(50);
  }
}

// The bot wins one level at 4x and the save reaches IndexedDB; the profile it reached.
async function playOneLevel(page, what) {
  const s = await until(page, `${what}: a won level`, 60, (x) => x.records.length >= 1);
  if (s.records[0].result !== 'win') throw new Error(`${what}: the level was not won: ${JSON.stringify(s.records[0])}`);
  const saved = await until(page, `${what}: the save synced`, 10, (x) => !x.syncing && x.syncs > 0);
  return saved.profile;
}

async function newPhonePage(browser, errors = true) {
  const page = await browser.newPage();
  await page.setViewport(LEVELS_PHONE);
  return { page, log: errors ? watchErrors(page) : null };
}

// A fresh tab reads what the store holds now (the tabs before it closed).
async function storedProfile(browser, url) {
  const { page, log } = await newPhonePage(browser);
  await page.goto(url, { waitUntil: 'load', timeout: 30000 });
  const s = await until(page, 'state().ready in a fresh tab', 30, (x) => x.ready === true);
  log.check();
  await page.close();
  return s.profile;
}

// Another page of the address opens the store's database and keeps a write open on it, as a
// tab frozen in the middle of a save does, and is frozen.
async function freezeInTheMiddleOfASave(browser, url) {
  const page = await browser.newPage();
  await page.goto(new URL('manifest.webmanifest', url).href, { waitUntil: 'load', timeout: 30000 });
  const held = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/persistent');
    open.onerror = () => resolve(`open failed: ${open.error}`);
    open.onsuccess = () => {
      const db = open.result;
      const names = [...db.objectStoreNames];
      if (!names.length) return resolve('the database has no store');
      const store = db.transaction(names, 'readwrite').objectStore(names[0]);
      let n = 0;
      const keepBusy = () => { store.get('-').onsuccess = () => { if (++n === 3) resolve('held'); keepBusy(); }; };
      keepBusy();
    };
  }));
  if (held !== 'held') throw new Error(`could not hold the store: ${held}`);
  const cdp = await page.createCDPSession();
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  return { page, cdp };
}

// The page's IndexedDB transactions still open, counted from its first script.
function countStoreTransactions() {
  window.__openTransactions = 0;
  const begin = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...a) {
    const t = begin.apply(this, a);
    window.__openTransactions++;
    for (const ev of ['complete', 'abort']) t.addEventListener(ev, () => window.__openTransactions--);
    return t;
  };
}

// Until the page has had no copy to IndexedDB running for a second.
async function untilStoreQuiet(page) {
  const end = Date.now() + 15000;
  let quietSince = Date.now();
  for (;;) {
    const [s, open] = await page.evaluate(() => [window.smashway.state(), window.__openTransactions]);
    if (s.syncing || open) quietSince = Date.now();
    else if (Date.now() - quietSince >= 1000) return s;
    if (Date.now() > end) throw new Error(`the page kept writing IndexedDB for 15 s (${open} transactions open)`);
    await sleep(100);
  }
}

async function tabsSession(opts, server) {
  const lan = lanAddress(server.url);
  const oneLevel = `${lan}?autoplay=1&seed=1&levels=1&speed=${LEVELS_SPEED}`;
  const browser = await launchChromium(freshProfileDir('tabs'), lanFlags);
  try {
    const [first] = await browser.pages();
    await first.setViewport(LEVELS_PHONE);
    const firstLog = watchErrors(first);
    let profile;

    await step('the network address is not a secure page, and the game plays and saves there', async () => {
      await first.goto(oneLevel, { waitUntil: 'load', timeout: 30000 });
      if (await first.evaluate(() => window.isSecureContext)) throw new Error(`${lan} is a secure page: the test stands for nothing`);
      await until(first, 'state().ready', 30, (x) => x.ready === true && x.tab === 'held');
      profile = await playOneLevel(first, 'the first tab');
      firstLog.check();
      return `isSecureContext false; profile ${JSON.stringify(profile)}`;
    });

    let second;
    await step('a second tab says the game is open in another tab and never starts', async () => {
      ({ page: second } = await newPhonePage(browser));
      const secondLog = watchErrors(second);
      const t0 = Date.now();
      await second.goto(lan, { waitUntil: 'load', timeout: 30000 });
      const s = await until(second, 'the open-elsewhere message', 10, (x) => x.openElsewhere === true);
      const text = await noteOf(second);
      if (s.ready || s.tab !== 'refused' || !/already open in another tab or window/.test(text)) {
        throw new Error(`the second tab shows "${text}" (ready ${s.ready}, tab ${s.tab})`);
      }
      await sleep(1000);
      if ((await state(second)).ready) throw new Error('the second tab started after all');
      secondLog.check();
      return `said so after ${((Date.now() - t0) / 1000).toFixed(1)} s: "${text}"`;
    });

    await step("closing the first tab lets the next start at once, on the first tab's progress", async () => {
      await first.close();
      const t0 = Date.now();
      await second.reload({ waitUntil: 'load', timeout: 30000 });
      const s = await until(second, 'state().ready after the first tab closed', 30, (x) => x.ready === true);
      if (s.tab !== 'held') throw new Error(`the reloaded tab is ${s.tab}, not holding the game`);
      if (s.profile.world !== profile.world || s.profile.level !== profile.level) {
        throw new Error(`the profile is ${JSON.stringify(s.profile)}; the first tab saved ${JSON.stringify(profile)}`);
      }
      await second.close();
      return `ready ${((Date.now() - t0) / 1000).toFixed(1)} s after the reload, profile ${JSON.stringify(s.profile)}`;
    });

    await step('a tab frozen in the middle of a save holds the store: a new tab says so and gives up in 15 s', async () => {
      const holder = await freezeInTheMiddleOfASave(browser, lan);
      const { page } = await newPhonePage(browser, false);
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      const t0 = Date.now();
      await page.goto(lan, { waitUntil: 'load', timeout: 30000 });
      await untilNote(page, 'the wait on the store', 6, /Waiting for the browser's storage/);
      const waited = (Date.now() - t0) / 1000;
      const text = await untilNote(page, 'the give-up', 20, /did not answer within 15 s, so the game did not start/);
      const s = await state(page);
      if (s.ready || s.tab !== 'gave up') throw new Error(`after giving up the tab is ready ${s.ready}, tab ${s.tab}`);
      if (!errors.some((e) => /did not answer within 15 s/.test(e)) || errors.length !== 1) {
        throw new Error(`the console should hold the one give-up line: ${JSON.stringify(errors)}`);
      }
      const gaveUp = (Date.now() - t0) / 1000;
      await holder.cdp.send('Page.setWebLifecycleState', { state: 'active' });
      await holder.page.close();
      await page.close();
      const after = await storedProfile(browser, lan);
      if (after.world !== profile.world || after.level !== profile.level) {
        throw new Error(`the profile is ${JSON.stringify(after)} after the give-up, not ${JSON.stringify(profile)}`);
      }
      return `waiting line after ${waited.toFixed(1)} s, gave up after ${gaveUp.toFixed(1)} s: "${text}"; profile intact`;
    });
  } finally {
    await browser.close();
  }
}

async function frozenSession(opts, server) {
  const lan = lanAddress(server.url);
  const oneLevel = `${lan}?autoplay=1&seed=1&levels=1&speed=${LEVELS_SPEED}`;
  const browser = await launchChromium(freshProfileDir('frozen'), lanFlags);
  try {
    const [first] = await browser.pages();
    await first.setViewport(LEVELS_PHONE);
    const firstLog = watchErrors(first);
    const firstCdp = await first.createCDPSession();
    const freeze = (cdp, how) => cdp.send('Page.setWebLifecycleState', { state: how });
    await first.evaluateOnNewDocument(countStoreTransactions);

    await step('a tab frozen a while that still answers keeps the game: a new tab says it sleeps there', async () => {
      await first.goto(lan, { waitUntil: 'load', timeout: 30000 });
      await until(first, 'state().ready', 30, (x) => x.ready === true && x.tab === 'held');
      // As a phone does: the tab goes to the background, saves, and is frozen later.
      const { page: second, log } = await newPhonePage(browser);
      await untilStoreQuiet(first);
      await freeze(firstCdp, 'frozen');
      // Longer than a lease lives unrenewed.
      await sleep(6500);
      const t0 = Date.now();
      await second.goto(lan, { waitUntil: 'load', timeout: 30000 });
      const text = await untilNote(second, 'the second tab', 5, /open in another tab, which the browser has put to sleep/);
      const s = await state(second);
      if (s.ready || s.tab !== 'refused') throw new Error(`the second tab is ready ${s.ready}, tab ${s.tab}`);
      log.check();
      const said = (Date.now() - t0) / 1000;
      await second.close();
      await first.bringToFront();
      await freeze(firstCdp, 'active');
      const before = await state(first);
      const woke = await until(first, 'the first tab playing on after waking', 5, (x) => x.tab === 'held' && x.frame > before.frame + 10);
      firstLog.check();
      return `said so after ${said.toFixed(1)} s; the first tab woke holding the game (frame ${before.frame} -> ${woke.frame})`;
    });

    let progress;
    let taker;
    await step('a new tab waits for a frozen tab that does not answer, then takes over and plays', async () => {
      // Browsers that hold a frozen tab's messages too: its answers never arrive.
      await first.evaluate(() => { BroadcastChannel.prototype.postMessage = function () {}; });
      const { page: second, log } = await newPhonePage(browser);
      // Frozen between saves (a save cut off holds the store: the tabs session covers that).
      const before = await untilStoreQuiet(first);
      await freeze(firstCdp, 'frozen');
      const t0 = Date.now();
      await second.goto(oneLevel, { waitUntil: 'load', timeout: 30000 });
      await untilNote(second, 'the wait on the other tab', 3, /Waiting for the Smashway tab that is already open/);
      const waited = (Date.now() - t0) / 1000;
      await until(second, 'the game starting after the wait', 12, (x) => x.ready === true && x.tab === 'held')
        .catch(async (e) => { throw new Error(`${e.message}; the page says "${await noteOf(second)}"`); });
      const started = (Date.now() - t0) / 1000;
      progress = await playOneLevel(second, 'the new tab');
      if (progress.level !== before.profile.level + 1) throw new Error(`the new tab played from ${JSON.stringify(before.profile)} to ${JSON.stringify(progress)}`);
      log.check();
      taker = second;
      return `waiting line after ${waited.toFixed(1)} s, started after ${started.toFixed(1)} s; profile ${JSON.stringify(before.profile)} -> ${JSON.stringify(progress)}`;
    });

    await step('the frozen tab stops when it wakes and never writes over the new tab', async () => {
      const errors = [];
      first.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      // The new tab's last save comes first, so anything the woken one wrote would be newer.
      await taker.close();
      await freeze(firstCdp, 'active');
      const lost = await until(first, 'the woken tab to stop', 5, (x) => x.tab === 'lost');
      const text = await noteOf(first);
      if (!/now open in another tab, so this tab stopped/.test(text)) throw new Error(`the woken tab says "${text}"`);
      await sleep(1000);
      const later = await state(first);
      if (later.frame !== lost.frame) throw new Error(`the stopped tab still draws (frame ${lost.frame} -> ${later.frame})`);
      // Shown and hidden again: the game saves and asks for a copy to IndexedDB, which is refused.
      await first.bringToFront();
      const other = await browser.newPage();
      await until(first, 'the save on hiding', 5, (x) => x.syncs > later.syncs);
      if (!errors.some((e) => /no longer holds the game/.test(e))) throw new Error(`no refused copy on hiding: ${JSON.stringify(errors)}`);
      await other.close();
      for (const p of await browser.pages()) await p.close();
      const after = await storedProfile(browser, lan);
      if (after.level !== progress.level) throw new Error(`the store holds ${JSON.stringify(after)}; the new tab saved ${JSON.stringify(progress)}`);
      return `stopped at frame ${lost.frame}: "${text}"; its copy refused; the store holds ${JSON.stringify(after)}`;
    });
  } finally {
    await browser.close();
  }
}

const PHONE_SIDEWAYS = { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const WIDE_WINDOW = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// The turn message's box and its text size in CSS px, or null when it is not shown.
const turnMessage = (page) => page.evaluate(() => {
  const e = document.getElementById('turn');
  const box = e.getBoundingClientRect();
  if (getComputedStyle(e).display === 'none' || !box.width) return null;
  return { x: box.x, y: box.y, w: box.width, h: box.height, fontPx: parseFloat(getComputedStyle(e).fontSize), text: e.textContent };
});

// The turn message is a flat screen by design: its shot must show the message's yellow text.
function checkTurnShot(buf, file) {
  const png = decodePng(buf);
  const { width, height, channels, px } = png;
  let yellow = 0;
  for (let i = 0; i < width * height; i++) {
    const o = i * channels;
    if (Math.abs(px[o] - 0xff) < 24 && Math.abs(px[o + 1] - 0xd5) < 24 && Math.abs(px[o + 2] - 0x4a) < 40) yellow++;
  }
  const f = shotFigures(png);
  const line = `${file}: ${f.width}x${f.height}, ${(100 * yellow / (width * height)).toFixed(1)} % the message's yellow`;
  if (yellow < 0.005 * width * height) throw new Error(`${line}: the message is not on the screen`);
  return line;
}

async function landscapeSession(opts, server) {
  const browser = await launchChromium(freshProfileDir('landscape'));
  try {
    const { page, cdp } = await openPhonePage(browser);
    const log = watchErrors(page);

    await step('a phone held sideways is asked to turn it', async () => {
      await page.setViewport(PHONE_SIDEWAYS);
      await page.goto(`${server.url}?autoplay=1&seed=1&levels=1`, { waitUntil: 'load', timeout: 30000 });
      await until(page, 'state().ready', 30, (x) => x.ready === true);
      const m = await turnMessage(page);
      if (!m || !/Turn your phone upright to play/.test(m.text)) throw new Error(`no turn message sideways: ${JSON.stringify(m)}`);
      if (m.x > 0 || m.y > 0 || m.w < PHONE_SIDEWAYS.width || m.h < PHONE_SIDEWAYS.height) throw new Error(`the message does not cover the screen: ${JSON.stringify(m)}`);
      // The splash's note is the smallest text the page shows upright (4vmin of 412 px).
      if (m.fontPx < 0.04 * PHONE.width) throw new Error(`the message's text is ${m.fontPx} px`);
      const s = await state(page);
      if (!s.covered) throw new Error('the game does not know it is covered');
      const line = await shot(page, opts.out, 'web-landscape', checkTurnShot);
      log.check();
      return `${m.w}x${m.h} at ${m.fontPx} px; ${line}`;
    });

    await step('turned upright the game fills the phone; a run waits while the phone is sideways', async () => {
      await page.setViewport(LEVELS_PHONE);
      const upright = await until(page, 'the game at the upright size', 10, (x) => !x.covered && x.cssWidth === LEVELS_PHONE.width && x.cssHeight === LEVELS_PHONE.height);
      if (await turnMessage(page)) throw new Error('the turn message stays upright');
      await until(page, "the bot's run", 30, (x) => x.screen === 'run' && !x.paused);
      await page.setViewport(PHONE_SIDEWAYS);
      const sideways = await until(page, 'the run to pause sideways', 10, (x) => x.covered && x.paused && x.runPaused);
      await sleep(1000);
      const still = await state(page);
      if (still.gameTime !== sideways.gameTime) throw new Error(`game time went on sideways (${sideways.gameTime} -> ${still.gameTime})`);
      await page.setViewport(LEVELS_PHONE);
      await until(page, 'the pause window upright', 10, (x) => !x.covered && !x.paused && x.runPaused);
      await tap(page, cdp, await rectOf(page, 'ResumeButton', 5));
      await until(page, 'the run going on', 10, (x) => !x.runPaused && x.gameTime > still.gameTime);
      log.check();
      return `upright ${upright.cssWidth}x${upright.cssHeight}; the run stood at ${sideways.gameTime.toFixed(2)} s sideways and went on after resume`;
    });

    await step('a wide window with a mouse plays without the message', async () => {
      const wide = await browser.newPage();
      await wide.setViewport(WIDE_WINDOW);
      const wideLog = watchErrors(wide);
      await page.close();
      await wide.goto(server.url, { waitUntil: 'load', timeout: 30000 });
      const s = await until(wide, 'state().ready', 30, (x) => x.ready === true && x.screen === 'menu');
      if (s.covered || (await turnMessage(wide))) throw new Error('the wide window is asked to turn');
      await sleep(500);
      const line = await shot(wide, opts.out, 'web-wide');
      wideLog.check();
      return `${s.cssWidth}x${s.cssHeight}; ${line}`;
    });
  } finally {
    await browser.close();
  }
}

// Crash trials: what the player saw after a change, then the renderer crashed (as a phone's
// tab does under memory pressure), then what the reopened page holds. Purchases are quick to
// repeat; a result needs a level played, so there are fewer of those.
const CRASH_TRIALS = { purchase: 90, result: 10 };
// The menu and a level go by quickly; the bot's steps stay at most 1/30 s of game time.
const CRASH_SPEED = 16;
const UPGRADES = ['SpeedFuryElementButton', 'TimeFuryElementButton', 'OfflineMoneyElementButton'];
const kept = (p) => ({ level: p.level, world: p.world, soft: p.soft, hard: p.hard, upgrades: p.upgrades });

async function crashPage(page, cdp) {
  const gone = new Promise((resolve) => page.once('error', resolve));
  cdp.send('Page.crash').catch(() => {}); // no answer comes from a crashed page
  await withTimeout(gone, 10, 'the crash');
  await page.close();
}

async function crashSession(opts, server) {
  const browser = await launchChromium(freshProfileDir('crash'));
  let restores = 0;
  const open = async (query = '') => {
    const page = await browser.newPage();
    await page.setViewport(LEVELS_PHONE);
    const log = watchErrors(page);
    const said = [];
    page.on('console', (m) => {
      said.push(m.text());
      if (/taken from the save journal/.test(m.text())) restores++;
    });
    await page.goto(`${server.url}?speed=${CRASH_SPEED}${query}`, { waitUntil: 'load', timeout: 30000 });
    // The bot leaves the menu at once; a player's page waits on it.
    const bot = query.includes('autoplay');
    const s = await until(page, 'the menu', 30, (x) => x.ready === true && (bot || x.screen === 'menu'));
    log.check();
    return { page, cdp: await page.createCDPSession(), s, said };
  };
  // Resolves with the state of the first frame that shows the change: the wallet differing
  // from soft, or (soft null) the result screen.
  const firstFrameOf = (page, soft) => page.evaluate((before) => new Promise((resolve) => {
    (function frame() {
      const s = window.smashway.state();
      if (before === null ? s.screen === 'result' : s.profile && s.profile.soft !== before) resolve(s);
      else requestAnimationFrame(frame);
    })();
  }), soft);
  try {
    await step('a profile with coins to spend, kept by the browser', async () => {
      const { page, cdp } = await open();
      await rectOf(page, 'TapToPlayButton', 10);
      await sleep(500);
      if (await rectNow(page, 'AcceptButton')) await tap(page, cdp, await rectOf(page, 'AcceptButton', 5));
      await until(page, 'the terms saved', 10, (x) => !x.syncing && x.syncs > 0);
      // The game's own store text with a rich wallet, mirrored, then the page crashes so the
      // game never writes its held profile over it.
      const soft = await page.evaluate(() => new Promise((resolve, reject) => {
        const FS = window.Module.FS;
        const store = JSON.parse(FS.readFile('/persistent/smashway/prefs.json', { encoding: 'utf8' }));
        const save = JSON.parse(store._playerSave);
        save.currency._soft = 1000000000;
        store._playerSave = JSON.stringify(save);
        FS.writeFile('/persistent/smashway/prefs.json', JSON.stringify(store));
        for (const k of Object.keys(localStorage)) if (k.startsWith('smashway-journal:')) localStorage.removeItem(k);
        FS.syncfs(false, (err) => (err ? reject(err) : resolve(save.currency._soft)));
      }));
      await crashPage(page, cdp);
      return `${soft} coins`;
    });

    const lost = [];
    let expected = null;
    let trial = 0;
    const check = (s, what) => {
      if (expected === null) return;
      const got = kept(s.profile);
      const bad = Object.keys(expected.values).filter((k) => JSON.stringify(got[k]) !== JSON.stringify(expected.values[k]));
      if (bad.length) lost.push(`${expected.what}: ${bad.map((k) => `${k} ${JSON.stringify(expected.values[k])} shown, ${JSON.stringify(got[k])} after the crash`).join(', ')} (${what})`);
    };
    // Spread over 0 to 60 ms, closer together near 0, where the mirror is still being written.
    const delayOf = (i) => Math.round(60 * ((i * 0.618034) % 1) ** 2);

    await step(`${CRASH_TRIALS.purchase} crashes 0 to 60 ms after a purchase has shown`, async () => {
      const settled = {};
      for (let i = 0; i < CRASH_TRIALS.purchase; i++, trial++) {
        const { page, cdp, s } = await open();
        check(s, 'reopened');
        const button = UPGRADES[i % UPGRADES.length];
        const before = kept(s.profile);
        // The menu's layout is the same on every start: once a button has settled, a later
        // start only waits for it to be back in that place.
        let rect = settled[button];
        if (rect) {
          const end = Date.now() + 10000;
          while (JSON.stringify(await rectNow(page, button)) !== JSON.stringify(rect)) {
            if (Date.now() > end) throw new Error(`${button} did not come back to ${JSON.stringify(rect)}`);
            await sleep(20);
          }
        } else {
          rect = settled[button] = await rectOf(page, button, 10);
        }
        const change = firstFrameOf(page, before.soft);
        await tap(page, cdp, rect);
        const seen = await withTimeout(change, 10, `the purchase of ${button}`);
        const delay = delayOf(trial);
        if (delay) await sleep(delay);
        await crashPage(page, cdp);
        expected = { what: `trial ${trial} (${button}, crash ${delay} ms after it showed)`, values: kept(seen.profile) };
        if (JSON.stringify(expected.values.upgrades) === JSON.stringify(before.upgrades)) throw new Error(`${button} bought nothing: ${JSON.stringify(before)} -> ${JSON.stringify(expected.values)}`);
      }
      return `${lost.length} rolled back`;
    });

    await step(`${CRASH_TRIALS.result} crashes 0 to 60 ms after a level's result has shown`, async () => {
      for (let i = 0; i < CRASH_TRIALS.result; i++, trial++) {
        const { page, cdp, s } = await open(`&autoplay=1&seed=${i + 1}&levels=1`);
        check(s, 'reopened');
        const seen = await withTimeout(firstFrameOf(page, null), 90, 'the result');
        const delay = delayOf(trial);
        if (delay) await sleep(delay);
        await crashPage(page, cdp);
        expected = { what: `trial ${trial} (result of level ${s.profile.level}, crash ${delay} ms after it showed)`, values: kept(seen.profile) };
      }
      return `${lost.length} rolled back`;
    });

    await step('every change shown is there after its crash', async () => {
      const { page, cdp, s } = await open();
      check(s, 'reopened at the end');
      if (lost.length) throw new Error(`${lost.length} of ${trial} trials lost what was shown:\n  ${lost.join('\n  ')}`);
      expected = { what: 'the last trial', values: kept(s.profile) };
      await crashPage(page, cdp);
      return `${trial} trials, 0 lost; ${restores} starts took the journal's newer text`;
    });

    await step('a journal older than the browser\'s store, or unreadable, changes nothing', async () => {
      const notes = [];
      for (const [what, entry] of [
        ['older', JSON.stringify({ stamp: 1, text: '{"_playerSave":"{}"}' })],
        ['unreadable', '{"stamp": 1e400, "text'],
      ]) {
        const { page, cdp } = await open();
        const keys = await page.evaluate((e) => {
          const found = Object.keys(localStorage).filter((k) => k.startsWith('smashway-journal:'));
          for (const key of found) localStorage.setItem(key, e);
          return found;
        }, entry);
        if (keys.length !== 1) throw new Error(`the page keeps ${keys.length} journals, not the store's one: ${JSON.stringify(keys)}`);
        await crashPage(page, cdp);
        const before = restores;
        const { page: again, s, said } = await open();
        const warned = said.filter((t) => /save journal/.test(t));
        check(s, `a journal ${what}`);
        if (restores !== before) throw new Error(`an ${what} journal was taken`);
        if (what === 'unreadable' && !warned.some((t) => /unreadable/.test(t))) throw new Error(`no message named the unreadable journal (${JSON.stringify(warned)})`);
        await again.close();
        notes.push(`${what}: ${warned.length ? warned[0] : 'ignored'}`);
      }
      if (lost.length) throw new Error(lost.join('; '));
      return notes.join('; ');
    });
  } finally {
    await browser.close();
  }
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  const watchdog = setTimeout(() => {
    console.error(`FAIL ${current}: the ${opts.session} session took over ${BUDGET_S[opts.session]} s`);
    process.exit(1);
  }, BUDGET_S[opts.session] * 1000);
  const server = await startServer(opts.serve, opts.web);
  process.on('exit', () => server.stop());
  try {
    const sessions = {
      touch: touchSession, autoplay: autoplaySession, offline: offlineSession, crash: crashSession, tabs: tabsSession,
      frozen: frozenSession, landscape: landscapeSession,
    };
    await sessions[opts.session](opts, server);
  } finally {
    server.stop();
    clearTimeout(watchdog);
  }
}

main().catch((e) => {
  console.error(`FAIL ${e.step ?? current}: ${e.message}`);
  process.exit(1);
});
