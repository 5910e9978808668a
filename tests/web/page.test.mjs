// The game's page in a real browser: Debian's chromium driven by puppeteer-core, a phone's
// viewport (390×844 at device scale 3, touch), the built site (scripts/web.sh) served on
// 127.0.0.1. A new player answers the consent popup, takes a hint and solves the first level by
// touch drags; the progress and the coins must survive a reload and a browser restart, and
// nothing may write an error to the console. The game is only read through Module's test hooks
// (the `state` line, where a text or a piece is); every move is a touch.
import assert from 'node:assert/strict';
import {mkdtemp, mkdir, rm, stat} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serve} from '../../app/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.TESSARY_WEB_SITE ?? path.join(root, 'build/web');
const shots = path.join(root, 'docs/screenshots/web');
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

let server;
let url;
let plainServer;  // a static host that sends no cross-origin isolation headers
let profile;
let browser;
let page;
const consoleErrors = [];

async function openBrowser() {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') {
      consoleErrors.push(message.text());
    }
  });
  page.on('pageerror', (error) => consoleErrors.push(`page error: ${error.message}`));
  await page.emulate({
    viewport: phone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  });
}

// Loads the page and waits until the game has drawn a few frames.
async function load() {
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module?.calledRun && Module.tessaryState().frame > 3, {timeout: 30000});
}

const state = () => page.evaluate(() => Module.tessaryState());

async function frames(count) {
  const start = (await state()).frame;
  await page.waitForFunction((until) => Module.tessaryState().frame >= until, {timeout: 10000}, start + count);
}

// Canvas pixels (top-left origin) to the page's CSS pixels, where touches land.
async function toPage(point) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    return {left: rect.left, top: rect.top, sx: canvas.width / rect.width, sy: canvas.height / rect.height};
  });
  return {x: box.left + point.x / box.sx, y: box.top + point.y / box.sy};
}

async function findText(text, tappable) {
  return page.evaluate((t, tap) => Module.tessaryFindText(t, tap), text, tappable);
}

// A finger's tap on the element showing `text`: down, a frame, up.
async function tapText(text) {
  const found = await findText(text, true);
  assert.equal(found.error, undefined, `tap "${text}": ${found.error}`);
  const at = await toPage(found);
  await page.touchscreen.touchStart(at.x, at.y);
  await frames(2);
  await page.touchscreen.touchEnd();
  await frames(2);
}

async function waitForState(check, what) {
  const deadline = Date.now() + 10000;
  let last;
  while (Date.now() < deadline) {
    last = await state();
    if (check(last)) {
      return last;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the game's state: ${JSON.stringify(last)}`);
}

// Drags piece `index` by touch until its anchor cell hangs over grid cell (column, row), steering
// as a finger would: press on the piece, lift it clear, correct the aim, let go. `whileHeld` runs
// just before the finger lifts.
async function dragPiece(index, column, row, whileHeld) {
  const aim = () => page.evaluate((i, c, r) => Module.tessaryAim(i, c, r), index, column, row);
  let target = await aim();
  assert.equal(target.error, undefined, `piece ${index}: ${target.error}`);
  let finger = await toPage(target.anchor);
  const touch = await page.touchscreen.touchStart(finger.x, finger.y);
  await frames(2);
  finger = {x: finger.x, y: finger.y - 20};
  await touch.move(finger.x, finger.y);
  await frames(2);
  for (let correction = 0; correction < 3; ++correction) {
    target = await aim();
    assert.equal(target.error, undefined, `piece ${index}: ${target.error}`);
    const anchor = await toPage(target.anchor);
    const cell = await toPage(target.target);
    finger = {x: finger.x + cell.x - anchor.x, y: finger.y + cell.y - anchor.y};
    await touch.move(finger.x, finger.y);
    await frames(2);
  }
  if (whileHeld) {
    await whileHeld();
  }
  await touch.end();
  await frames(3);
}

async function screenshot(name) {
  await page.screenshot({path: path.join(shots, name)});
}

before(async () => {
  await stat(path.join(site, 'tessary.wasm')).catch(() => {
    throw new Error(`no site in ${site}: build it with scripts/web.sh`);
  });
  await mkdir(shots, {recursive: true});
  server = await serve(site, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  profile = await mkdtemp(path.join(tmpdir(), 'tessary-web-'));
  await openBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  plainServer?.close();
  if (profile) {
    await rm(profile, {recursive: true, force: true});
  }
});

test('a new player solves the first level by touch, and the save outlives a reload and a browser restart', async (t) => {
  let completed;

  await t.test('the page fills the phone screen at its pixel ratio and asks for consent first', async () => {
    await load();
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {width: c.width, height: c.height, isolated: self.crossOriginIsolated};
    });
    assert.deepEqual(canvas, {width: phone.width * 3, height: phone.height * 3, isolated: true});
    const first = await state();
    assert.equal(first.screen, 'main');
    assert.deepEqual(first.popups, ['consent']);
  });

  await t.test('touches answer the consent and open the first pack', async () => {
    await tapText('NO, THANK YOU');
    await waitForState((s) => s.popups.length === 0 && s.ads.consent === 'non_personalized', 'the consent popup closes');
    await frames(30);
    // The sound plays through the page's audio context, which browsers hold back until the page
    // is touched (SDL resumes it on the first touch, key or click).
    const audio = await page.evaluate(() => window.Module.SDL2?.audioContext?.state ?? 'no audio context');
    assert.equal(audio, 'running', 'the sound is playing after the first touches');
    await screenshot('01-home.png');
    await tapText('PLAY');
    await waitForState((s) => s.screen !== 'main', 'PLAY leaves the main screen');
    await frames(40);
    await screenshot('02-bundles.png');
    // The back key, as a phone's back gesture and as a keyboard's Escape, goes home and PLAY
    // comes back.
    for (const back of [() => page.evaluate(() => history.back()), () => page.keyboard.press('Escape')]) {
      const bundles = (await state()).screen;
      await back();
      await waitForState((s) => s.screen === 'main', `the back key leaves ${bundles} for the main screen`);
      await frames(40);
      await tapText('PLAY');
      await waitForState((s) => s.screen === bundles, 'PLAY opens the bundles again');
      await frames(40);
    }
    await tapText('First Steps');
    await frames(40);
    await tapText('1');
    const level = await waitForState((s) => s.level === 'squares_first_steps_0', 'level 1 opens');
    assert.equal(level.coins, 100);
  });

  await t.test('a second finger on the glass drags nothing while the first is down', async () => {
    await frames(40);
    const header = await findText('LEVEL 1', false);
    assert.equal(header.error, undefined, `the level's header: ${header.error}`);
    const at = await toPage(header);
    const first = await page.touchscreen.touchStart(at.x, at.y);
    await frames(2);
    await dragPiece(1, 1, 0);
    await first.end();
    await frames(3);
    assert.deepEqual((await state()).placed, [null, null]);
  });

  await t.test('a hint costs coins and two drags complete the level', async () => {
    await tapText('HINT');
    await waitForState((s) => s.coins === 75, 'the hint takes 25 coins');
    await dragPiece(0, 0, 0);
    await waitForState((s) => JSON.stringify(s.placed?.[0]) === '[0,0]', 'piece 0 lands on cell 0,0');
    await dragPiece(1, 1, 0, () => screenshot('03-level-mid-drag.png'));
    completed = await waitForState((s) => s.popups.includes('level_complete'), 'the level completes');
    await page.waitForFunction(() => !Module.tessaryFindText('LEVEL COMPLETE', false).error, {timeout: 10000});
    await frames(60);
    await screenshot('04-level-complete.png');
    assert.equal(completed.progress.squares_first_steps, 0);
    assert.equal(completed.coins, 75);
    // The save is in the browser's storage before the page goes.
    await page.waitForFunction(() => {
      const sync = Module.tessarySaveSynced();
      return sync.idle && sync.done > 0;
    }, {timeout: 10000});
  });

  const survives = (s) => {
    assert.equal(s.progress.squares_first_steps, 0, 'the finished level is still finished');
    assert.equal(s.coins, completed.coins, 'the coins are what they were');
    assert.deepEqual(s.popups, [], 'the consent is not asked twice');
    assert.equal(s.ads.consent, 'non_personalized');
  };

  await t.test('a reload finds the progress and the coins', async () => {
    await load();
    survives(await state());
  });

  await t.test('so does a browser restarted on the same profile', async () => {
    await browser.close();
    await openBrowser();
    await load();
    survives(await state());
  });

  await t.test('nothing wrote an error to the console', () => {
    assert.deepEqual(consoleErrors, []);
  });
});

// A page of its own, in a fresh browser context (no service worker, storage or cache shared).
async function freshPage(prepare) {
  const context = await browser.createBrowserContext();
  const fresh = await context.newPage();
  const errors = [];
  fresh.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  fresh.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  await fresh.emulate({viewport: phone});
  if (prepare) {
    await prepare(fresh);
  }
  return {context, fresh, errors};
}

const messageShown = (p) => p.evaluate(() => {
  const message = document.getElementById('message');
  return message.hidden ? '' : message.textContent;
});

test('a browser without what the game needs gets a message in the page, not a blank page', async (t) => {
  plainServer ??= await serve(site, 0, {isolation: false});
  const plainUrl = `http://127.0.0.1:${plainServer.address().port}/`;
  const cases = [
    {
      name: 'no wasm tail calls',
      address: url,
      prepare: (p) => p.evaluateOnNewDocument(() => {
        WebAssembly.validate = () => false;
      }),
      says: /tail calls/,
    },
    {
      name: 'no cross-origin isolation and no service worker to add it',
      address: plainUrl,
      prepare: (p) => p.setBypassServiceWorker(true),
      says: /shared memory/,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const {context, fresh, errors} = await freshPage(c.prepare);
      try {
        await fresh.goto(c.address, {waitUntil: 'load'});
        await fresh.waitForFunction(() => {
          const message = document.getElementById('message');
          return !message.hidden && message.textContent.startsWith('Tessary needs');
        }, {timeout: 15000});
        assert.match(await messageShown(fresh), c.says);
        assert.equal(await fresh.evaluate(() => typeof window.Module), 'undefined', 'the game was not loaded');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

test('on a host without the isolation headers the service worker adds them and the game runs', async () => {
  plainServer ??= await serve(site, 0, {isolation: false});
  const {context, fresh, errors} = await freshPage();
  try {
    await fresh.goto(`http://127.0.0.1:${plainServer.address().port}/`, {waitUntil: 'load'});
    await fresh.waitForFunction(() => window.Module?.calledRun && Module.tessaryState().frame > 3, {timeout: 30000});
    assert.equal(await fresh.evaluate(() => self.crossOriginIsolated), true);
    assert.equal(await messageShown(fresh), '');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
