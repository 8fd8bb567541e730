// The browser build's speed in headless Chromium: what a frame costs (input, logic and WebGL drawing,
// waited for) while four fingers play a match, and how long a warm start takes to its first frame.
//
//   node bench/web/frame-cost.js URL [--size 540x960] [--scale 1] [--seconds 8] [--no-wait]
//
// URL is where ./tools/web serves the page. Prints one JSON line per measurement.
'use strict';

const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const url = args[0];
const option = (name, fallback) => {
  const at = args.indexOf('--' + name);
  return at > 0 ? args[at + 1] : fallback;
};
const [width, height] = option('size', '540x960').split('x').map(Number);
const scale = Number(option('scale', '1'));
const seconds = Number(option('seconds', '8'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function ready(page) {
  await page.waitForFunction(() => {
    try {
      return JSON.parse(window.tapRace.dump()).nodes.length > 0;
    } catch (e) {
      return false;
    }
  }, null, { timeout: 60000 });
}

async function main() {
  if (!url) throw new Error('usage: frame-cost.js URL [--size WxH] [--scale N] [--seconds S]');
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // --no-wait: the frame's own work only, not waiting for the drawing to finish.
  const benchUrl = args.includes('--no-wait') ? url : url + (url.includes('?') ? '&' : '?') + 'bench';
  await page.goto(benchUrl);
  await ready(page);
  const cold = await page.evaluate(() => Module.trStart);

  const dump = () => page.evaluate(() => JSON.parse(window.tapRace.dump()));
  const centre = (n) => ({ x: n.rect[0] + n.rect[2] / 2, y: n.rect[1] + n.rect[3] / 2 });
  const touch = async (points) => {
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i })),
    });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  let play;
  for (let i = 0; i < 100 && !play; i++) {
    play = (await dump()).nodes.find((n) => n.visible && /ButtonPlay$/.test(n.path));
    if (!play) await sleep(100);
  }
  if (!play) throw new Error('the tutorial never showed its PLAY button');
  await sleep(800);
  await touch([centre(play)]);
  await sleep(4000);  // READY and the countdown
  const zones = (await dump()).nodes.filter((n) => n.visible && /\/Zone[A-D]$/.test(n.path)).map(centre);
  await page.evaluate(() => Module.ccall('tapRaceFrameCost', 'string', [], []));
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await touch(zones);
    await sleep(30);
  }
  const playing = JSON.parse(await page.evaluate(() => Module.ccall('tapRaceFrameCost', 'string', [], [])));
  console.log(JSON.stringify({ measure: 'match frame', size: `${width}x${height}`, scale, ...playing }));

  // A second visit: the program and its data come from the browser's caches.
  await page.goto(benchUrl);
  await ready(page);
  const warm = await page.evaluate(() => Module.trStart);
  const round = (moments) => Object.fromEntries(Object.entries(moments).map(([k, v]) => [k, Math.round(v)]));
  console.log(JSON.stringify({ measure: 'start to first frame, ms from navigation', cold: round(cold), warm: round(warm) }));
  await browser.close();
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
