// The browser build's figures for docs/PERFORMANCE.md (`scripts/web.sh measure`): download
// sizes, time to the first frame in headless Chromium (median of 10 fresh loads), frame times
// while a finger drags a piece, memory. A measurement, not a test: it asserts nothing.
import {mkdtemp, readFile, readdir, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {serve} from '../../app/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.TESSARY_WEB_SITE ?? path.join(root, 'build/web');
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

console.log('| file | bytes | gzipped (-9) |');
console.log('|---|---|---|');
let total = 0;
let totalGzip = 0;
for (const name of (await readdir(site)).filter((n) => /\.(js|wasm|data|html|webmanifest)$/.test(n)).sort()) {
  const body = await readFile(path.join(site, name));
  const gz = gzipSync(body, {level: 9}).length;
  total += body.length;
  totalGzip += gz;
  console.log(`| ${name} | ${kb(body.length)} | ${kb(gz)} |`);
}
console.log(`| all | ${kb(total)} | ${kb(totalGzip)} |`);

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// Each load in a fresh profile: nothing cached, no service worker.
const firstFrames = [];
for (let run = 0; run < 10; ++run) {
  const profile = await mkdtemp(path.join(tmpdir(), 'tessary-measure-'));
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args});
  const page = await browser.newPage();
  await page.emulate({viewport: phone});
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  const at = await page.waitForFunction(
      () => window.Module?.calledRun && Module.tessaryState().frame >= 1 && performance.now(),
      {polling: 'raf', timeout: 30000});
  firstFrames.push(await at.jsonValue());
  await browser.close();
  await rm(profile, {recursive: true, force: true});
}
console.log(`\nfirst frame after navigation start, ms: median ${median(firstFrames).toFixed(0)}, ` +
            `min ${Math.min(...firstFrames).toFixed(0)}, max ${Math.max(...firstFrames).toFixed(0)}`);

// Frame times while dragging: the first level, a piece held and moved for 3 seconds.
const profile = await mkdtemp(path.join(tmpdir(), 'tessary-measure-'));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args});
const page = await browser.newPage();
await page.emulate({viewport: phone});
await page.goto(url);
await page.waitForFunction(() => window.Module?.calledRun && Module.tessaryState().frame > 3, {timeout: 30000});
const scale = await page.evaluate(() => document.getElementById('canvas').width / innerWidth);
const tap = async (text) => {
  const at = await page.evaluate((t) => Module.tessaryFindText(t, true), text);
  if (at.error) {
    throw new Error(`${text}: ${at.error}`);
  }
  await page.touchscreen.touchStart(at.x / scale, at.y / scale);
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.touchscreen.touchEnd();
  await new Promise((resolve) => setTimeout(resolve, 900));
};
for (const text of ['NO, THANK YOU', 'PLAY', 'First Steps', '1']) {
  await tap(text);
}
const aim = await page.evaluate(() => Module.tessaryAim(0, 0, 0));
const start = {x: aim.anchor.x / scale, y: aim.anchor.y / scale};
await page.touchscreen.touchStart(start.x, start.y);
await page.evaluate(() => {
  window.frameTimes = [];
  let last = performance.now();
  const tick = (now) => {
    window.frameTimes.push(now - last);
    last = now;
    if (window.frameTimes.length < 100000) {
      requestAnimationFrame(tick);
    }
  };
  requestAnimationFrame(tick);
});
const began = Date.now();
for (let step = 0; Date.now() - began < 3000; ++step) {
  const angle = step / 10;
  await page.touchscreen.touchMove(start.x + 60 * Math.sin(angle), start.y - 80 - 60 * Math.cos(angle));
  await new Promise((resolve) => setTimeout(resolve, 16));
}
const frameTimes = (await page.evaluate(() => window.frameTimes)).slice(5);
await page.touchscreen.touchEnd();
console.log(`frame interval while dragging, ms (${frameTimes.length} frames): median ${median(frameTimes).toFixed(1)}, ` +
            `95th percentile ${percentile(frameTimes, 0.95).toFixed(1)}, max ${Math.max(...frameTimes).toFixed(1)}`);
const memory = await page.evaluate(() => ({wasm: Module.HEAP8.buffer.byteLength}));
const metrics = await page.metrics();
console.log(`memory: wasm linear memory ${kb(memory.wasm)}, JavaScript heap used ${kb(metrics.JSHeapUsedSize)}`);
await browser.close();
await rm(profile, {recursive: true, force: true});
server.close();
