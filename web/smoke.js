// The page in headless Chromium: it loads and draws, a touch drag on the joystick moves the
// claw, a tap on the red button drops it, the picture is not blank, the save survives a
// reload, and the browser's back button is the game's back key. Prints the time to the first frame and the frames per second.
//   node web/smoke.js PAGE_FOLDER [SCREENSHOT_FOLDER]
// Only starting the browser is retried; every wait has a time limit.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');
const { pngPixels } = require('./png');

const folder = process.argv[2] || 'build-web/page';
const shots = process.argv[3];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

function fail(message) {
  console.error('smoke: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// Chromium may still be writing its profile as it exits: a leftover is not worth a failure.
function removeProfile(profile) {
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch (e) { /* kept */ }
}

async function launch() {
  for (let attempt = 1; ; ++attempt) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'toyclaw-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    try {
      const browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', args, timeout: 30000,
                                               protocolTimeout: 60000 });
      browser.profile = profile;
      return browser;
    } catch (e) {
      removeProfile(profile);
      if (attempt >= 3) fail(`Chromium did not start (${e.message})`);
      console.log(`smoke: Chromium did not start (${e.message}), trying again`);
    }
  }
}

// Blank: one colour covers nearly the whole picture, or there are hardly any colours.
function describe(png) {
  const { width, height, channels, data } = pngPixels(png);
  const counts = new Map();
  for (let i = 0; i < width * height; ++i) {
    const k = (data[i * channels] << 16) | (data[i * channels + 1] << 8) | data[i * channels + 2];
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  const top = Math.max(...counts.values()) / (width * height);
  return { colours: counts.size, top };
}

async function world(page) {
  return page.evaluate(() => {
    const p = Module._toyclaw_world_json();
    const text = Module.UTF8ToString(p);
    Module._free(p);
    return JSON.parse(text);
  });
}

function find(w, objectPath) {
  const o = w.objects.find((x) => x.path === objectPath);
  if (!o) fail(`no object ${objectPath} in the scene`);
  return o;
}

// Canvas pixels (from the top left) to the page's CSS pixels.
async function toPage(page, screen) {
  return page.evaluate(([x, y]) => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    return [r.left + x * r.width / c.width, r.top + y * r.height / c.height];
  }, screen);
}

// Polled from here, not in the page: a wait inside the page shares its thread with the game.
async function poll(page, test, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(test).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) return undefined;
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitFrames(page, n, timeout, what) {
  const frames = () => (typeof Module !== 'undefined' && Module._toyclaw_frames ? Module._toyclaw_frames() : 0);
  if (await poll(page, `(${frames})() >= ${n}`, timeout)) return;
  const state = await page.evaluate(`(${frames})() + ' frames, page ' + document.visibilityState`).catch(() => '?');
  fail(`${what}: fewer than ${n} frames in ${timeout / 1000} s (${state})`);
}

async function until(page, what, test, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const w = await world(page);
    if (test(w)) return w;
    if (Date.now() > end) fail(what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function main() {
  const server = await new Promise((resolve) => { const s = serve(folder, 0, (port) => resolve({ s, port })); });
  const base = `http://127.0.0.1:${server.port}/index.html`;
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The game's own complaints (a save it cannot read, a file it lacks) reach standard error.
    page.on('console', (m) => { if (process.env.SMOKE_VERBOSE) console.log('page: ' + m.text()); if (m.text().startsWith('toyclaw:')) errors.push(m.text()); });
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });

    // The machine, straight away.
    const started = Date.now();
    await page.goto(`${base}?scene=e_01`, { waitUntil: 'load', timeout: 60000 });
    await waitFrames(page, 1, 60000, 'the machine');
    const firstFrame = await page.evaluate(() => performance.now());
    console.log(`smoke: first frame ${(firstFrame / 1000).toFixed(2)} s after the page was asked for ` +
                `(${((Date.now() - started) / 1000).toFixed(2)} s wall)`);
    await waitFrames(page, 30, 30000, 'the machine');
    const f0 = await page.evaluate(() => [Module._toyclaw_frames(), performance.now()]);
    await new Promise((r) => setTimeout(r, 3000));
    const f1 = await page.evaluate(() => [Module._toyclaw_frames(), performance.now()]);
    console.log(`smoke: ${((f1[0] - f0[0]) * 1000 / (f1[1] - f0[1])).toFixed(1)} frames a second`);

    let w = await world(page);
    const clawX = find(w, 'Claw').world[0];
    const stick = await toPage(page, find(w, 'UI Root/Controls/Joystick').screen);
    // A finger drags the stick to the right and holds it there.
    await page.touchscreen.touchStart(stick[0], stick[1]);
    for (let i = 1; i <= 8; ++i) await page.touchscreen.touchMove(stick[0] + i * 10, stick[1]);
    w = await until(page, 'the claw did not move while the joystick was held right',
                    (x) => find(x, 'Claw').world[0] > clawX + 0.3, 5000);
    await page.touchscreen.touchEnd();
    console.log(`smoke: the joystick moved the claw from x=${clawX.toFixed(2)} to ${find(w, 'Claw').world[0].toFixed(2)}`);

    const button = await toPage(page, find(w, 'UI Root/Controls/DropButton').screen);
    await page.touchscreen.tap(button[0], button[1]);
    w = await until(page, 'the claw did not drop after a tap on the red button',
                    (x) => find(x, 'Claw').behaviours.ClawHook.clawHookState !== 'Normal', 5000);
    console.log(`smoke: a tap on the red button: the claw is ${find(w, 'Claw').behaviours.ClawHook.clawHookState}`);

    const picture = describe(await page.screenshot({ type: 'png' }));
    if (picture.colours < 64 || picture.top > 0.9) fail(`the picture looks blank (${picture.colours} colours)`);
    console.log(`smoke: the picture has ${picture.colours} colours`);
    if (shots) await page.screenshot({ path: path.join(shots, 'web-machine.png') });

    // The save: written back to IndexedDB, read in again after a reload.
    if (!await poll(page, 'Module.savesWritten > 0 && !Module.savesPending()', 10000))
      fail('the save was not written back to the browser within 10 s');
    const before = await page.evaluate(() => Module.saveFiles());
    if (!Object.keys(before).some((f) => f.endsWith('/prefs.db'))) fail('no prefs.db in the save folder');
    await page.reload({ waitUntil: 'load', timeout: 60000 });
    await waitFrames(page, 1, 60000, 'the machine after a reload');
    const after = await page.evaluate(() => Module.savesAtStart);
    const sorted = (files) => JSON.stringify(Object.entries(files || {}).sort());
    if (sorted(after) !== sorted(before))
      fail(`the save changed across the reload:\n  before ${JSON.stringify(before)}\n  after  ${JSON.stringify(after)}`);
    console.log(`smoke: the save survived a reload (${Object.keys(before).length} files)`);

    // The browser's back button is the game's back key: in the machine it asks before leaving.
    await page.evaluate(() => history.back());
    await until(page, 'the back button did not ask before leaving the machine',
                (x) => x.objects.some((o) => o.path === 'UI Root/ConfirmView' && o.active), 5000);
    console.log('smoke: the back button asks before leaving the machine');

    if (shots) {
      await page.goto(`${base}?scene=selectscene`, { waitUntil: 'load', timeout: 60000 });
      await waitFrames(page, 150, 60000, 'the carousel');
      await page.screenshot({ path: path.join(shots, 'web-carousel.png') });
    }
    if (errors.length) fail(`${errors.length} errors on the page, the first: ${[...new Set(errors)].slice(0, 3).join('; ')}`);
    console.log('smoke: passed');
  } finally {
    await browser.close();
    removeProfile(browser.profile);
    server.s.close();
  }
}

main().catch((e) => { if (!process.exitCode) console.error('smoke: ' + e.message); process.exitCode = 1; });
