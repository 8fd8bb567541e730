// The browser build end to end in headless Chromium: real touch events through the DevTools
// protocol, the game's state read back through window.tapRace.dump().
//
//   node PageTest.mjs CASE --site DIR --modules DIR --out DIR
//
// Exits 0 when the case passes, 1 when it fails (the reason printed).

import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
};
const caseName = args[0];
const site = option('--site');
const modules = option('--modules');
const out = option('--out') || os.tmpdir();
const browserPath = option('--browser') || '/usr/bin/chromium';

const require = createRequire(path.join(modules, 'playwright-core', 'package.json'));
const { chromium } = require('playwright-core');

// ---------------------------------------------------------------- the page's own server

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain',
};

function serve(root) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end('not found');
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
    });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---------------------------------------------------------------- checks

class Failure extends Error {}

function check(ok, message) {
  if (!ok) throw new Failure(message);
}

function checkEqual(actual, expected, what) {
  check(JSON.stringify(actual) === JSON.stringify(expected),
        `${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

// ---------------------------------------------------------------- the browser

async function openBrowser(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tap-race-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
    viewport: { width: 540, height: 960 },
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
  // Counts the tap buzzes the game asks of the browser.
  await context.addInitScript(() => {
    window.__buzzes = 0;
    navigator.vibrate = () => { window.__buzzes++; return true; };
  });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const touch = await context.newCDPSession(page);
  page.__devtools = touch;
  return { context, page, touch, problems, profile };
}

async function closeBrowser(b) {
  await b.context.close();
  fs.rmSync(b.profile, { recursive: true, force: true });
}

// Read through the DevTools protocol rather than page.evaluate, which would count as a user gesture
// and so unlock what only a real touch may (a clip's sound).
async function dump(page) {
  const { result } = await page.__devtools.send('Runtime.evaluate', {
    expression: '(() => { try { return window.tapRace.dump(); } catch (e) { return "null"; } })()',
    returnByValue: true,
    userGesture: false,
  });
  return JSON.parse(typeof result.value === 'string' ? result.value : 'null');
}

// The visible node whose path ends with `name`, or undefined.
function node(scene, name) {
  return scene && Array.isArray(scene.nodes) && scene.nodes.find((n) => n.visible && (n.name === name || n.path.endsWith('/' + name)));
}

function textOf(scene, name) {
  const n = node(scene, name);
  check(n, `no visible ${name}`);
  return n.text;
}

function centre(n) {
  return { x: n.rect[0] + n.rect[2] / 2, y: n.rect[1] + n.rect[3] / 2 };
}

// Polls the dump until `test` gives a value; its last dump in the error otherwise.
async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let scene = null;
  while (Date.now() < end) {
    scene = await dump(page);
    const found = scene && test(scene);
    if (found) return found;
    await page.waitForTimeout(100);
  }
  const shown = scene && Array.isArray(scene.nodes) ? scene.nodes.filter((n) => n.visible && n.text).map((n) => n.path + '=' + n.text) : [];
  throw new Failure(`waited ${seconds} s for ${what}; visible texts: ${shown.slice(0, 20).join(', ')}`);
}

async function startPage(b, base) {
  await b.page.goto(base);
  return waitFor(b.page, 'the game to start', (s) => Array.isArray(s.nodes) && s.nodes.length > 0 && s);
}

// Fingers down together in one event, held for a few frames, then all lifted.
async function press(b, points) {
  await b.touch.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
  await b.page.waitForTimeout(50);
  await b.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await b.page.waitForTimeout(50);
}

// A view that has just appeared swallows presses while it settles in, so a node counts as ready
// only once it has stayed pressable, in the same place, for a moment, as a player would see it.
const kSettleMs = 500;

// The node once it has settled as pressable.
async function pressable(b, name) {
  const ready = (s) => { const n = node(s, name); return n && n.interactable && n.alpha > 0.99 && n; };
  for (;;) {
    const first = await waitFor(b.page, name + ' to be pressable', ready);
    await b.page.waitForTimeout(kSettleMs);
    const again = ready(await dump(b.page));
    if (again && JSON.stringify(again.rect) === JSON.stringify(first.rect)) return again;
  }
}

async function pressNode(b, name) {
  await press(b, [centre(await pressable(b, name))]);
}

// The zones once the clock of a match runs.
async function clockRunning(b, players, seconds) {
  const letters = 'ABCD'.slice(0, players).split('');
  return waitFor(b.page, 'the clock to run', (s) => {
    const time = node(s, 'Clock/Time');
    if (!time || Number(time.text) >= seconds) return null;
    const zones = letters.map((l) => node(s, `Area${players}/Zones/Zone${l}`));
    return zones.every(Boolean) && zones;
  });
}

// Chooses players and length on the setup popup, starts, and waits for the clock to run.
async function startMatch(b, players, seconds) {
  await pressNode(b, 'TogglePlayers' + players);
  await pressNode(b, 'ToggleTime' + seconds);
  await pressNode(b, 'ButtonApply');
  return clockRunning(b, players, seconds);
}

// A first visit that leaves the tutorial by its PLAY, then a fresh start at the setup popup.
async function pastTheTutorial(b, base) {
  await startPage(b, base);
  await pressNode(b, 'ButtonPlay');
  await clockRunning(b, 2, 15);
  await b.page.reload();
  await waitFor(b.page, 'the setup popup', (s) => node(s, 'ButtonApply'));
}

function resultRows(scene, players) {
  const rows = [];
  for (let i = 1; i <= players; i++) {
    const name = node(scene, `Rows/Row${i}/Name`);
    const score = node(scene, `Rows/Row${i}/Score`);
    rows.push((name ? name.text : '?') + (score ? score.text : '?'));
  }
  return rows;
}

async function waitForResults(b, players, seconds) {
  return waitFor(b.page, 'the results', (s) => {
    const status = node(s, 'StatusText');
    return status && node(s, `Rows/Row${players}/Score`) && s;
  }, seconds + 30);
}

// ---------------------------------------------------------------- PNG pixels for the board check

function decodePng(bytes) {
  check(bytes.readUInt32BE(0) === 0x89504e47, 'screenshot is not a PNG');
  let at = 8, width = 0, height = 0, depth = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') [width, height, depth, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[8], body[9]];
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  check(depth === 8 && (type === 6 || type === 2), `unexpected PNG format ${depth}/${type}`);
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, at: (x, y) => {
    const i = Math.round(y) * stride + Math.round(x) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  } };
}

function hexColour(hex) {
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

// ---------------------------------------------------------------- the cases

const cases = {
  // First visit: the tutorial's PLAY, a 2-player match with single and two-finger touches, the
  // ranking read back; a reload goes straight to the setup popup.
  async TwoPlayerMatchAndTheTutorialOnlyOnce(base) {
    const b = await openBrowser();
    try {
      let scene = await startPage(b, base);
      await pressNode(b, 'ButtonPlay');  // straight into a 2-player match of 15 s
      const [a, bZone] = await clockRunning(b, 2, 15);
      const pa = centre(a), pb = centre(bZone);
      for (let i = 0; i < 3; i++) await press(b, [pa]);           // A alone, three times
      for (let i = 0; i < 2; i++) await press(b, [pa, pb]);       // both players at once, twice
      await press(b, [pb]);
      await press(b, [{ x: pa.x - 40, y: pa.y }, { x: pa.x + 40, y: pa.y }]);  // two fingers on A
      scene = await dump(b.page);
      checkEqual([textOf(scene, 'Area2/Zones/ZoneA/Content/Counter'), textOf(scene, 'Area2/Zones/ZoneB/Content/Counter')],
                 ['7', '3'], 'counters during the match');
      checkEqual(await b.page.evaluate(() => window.__buzzes), 10, 'one buzz per counted tap');
      scene = await waitForResults(b, 2, 15);
      checkEqual(textOf(scene, 'StatusText'), 'WINNER', 'status');
      checkEqual(resultRows(scene, 2), ['A7', 'B3'], 'ranking');
      check(b.problems.length === 0, 'page errors: ' + b.problems.join('; '));

      await b.page.reload();
      scene = await waitFor(b.page, 'the setup popup after the reload',
                            (s) => node(s, 'ButtonApply') && node(s, 'ButtonApply').alpha > 0.99 && s);
      check(!node(scene, 'ButtonPlay'), 'the tutorial showed again after the reload');
      checkEqual(node(scene, 'TogglePlayers2').isOn, true, 'the stored player count');
      check(node(scene, 'Bottom/ButtonVibrate'), 'no buzz switch where the browser can buzz');
    } finally {
      await closeBrowser(b);
    }
  },

  // Four fingers in one event, one on each zone, each counted for its own player.
  async FourPlayersWithFourFingersInOneEvent(base) {
    const b = await openBrowser();
    try {
      await pastTheTutorial(b, base);
      const zones = await startMatch(b, 4, 15);
      const points = zones.map(centre);
      for (let i = 0; i < 3; i++) await press(b, points);
      await press(b, points.slice(1));
      await press(b, points.slice(2));
      await press(b, points.slice(3));
      const scene = await waitForResults(b, 4, 15);
      checkEqual(textOf(scene, 'StatusText'), 'WINNER', 'status');
      checkEqual(resultRows(scene, 4), ['D6', 'C5', 'B4', 'A3'], 'ranking');
      // The board under the results, drawn once dimmed into a texture and copied: each zone's
      // outer strip beside the panel in its own colour, dimmed, the right way up.
      await b.page.waitForTimeout(300);
      const png = decodePng(await b.page.screenshot());
      const dim = node(scene, 'PopupOver');
      const keep = dim ? 1 - Number.parseInt(dim.color.slice(7, 9) || 'ff', 16) / 255 : 0.6;
      for (const zone of zones) {
        const fill = node(scene, zone.path.split('/').slice(-3).join('/') + '/Fill');
        check(fill, `${zone.name} has no visible fill`);
        const p = { x: zone.rect[0] < 270 ? 15 : 525, y: fill.rect[1] + fill.rect[3] * 0.5 };
        const want = hexColour(fill.color).map((v) => v * keep);
        const got = png.at(p.x, p.y);
        const off = Math.max(...want.map((v, i) => Math.abs(v - got[i])));
        check(off <= 24, `${zone.name} under the results at ${p.x},${p.y}: drawn ${got}, expected ${want}`);
      }
    } finally {
      await closeBrowser(b);
    }
  },

  // The 4-player board as drawn: saved for a look, and each zone's centre in its player's colour.
  async TheBoardIsDrawnInThePlayersColours(base) {
    const b = await openBrowser();
    try {
      await pastTheTutorial(b, base);
      const zones = await startMatch(b, 4, 30);
      await press(b, [centre(zones[0])]);
      await b.page.waitForTimeout(600);  // the tap's pulse fades
      const shot = await b.page.screenshot();
      fs.writeFileSync(path.join(out, 'board-540x960.png'), shot);
      const png = decodePng(shot);
      checkEqual([png.width, png.height], [540, 960], 'screenshot size');
      const scene = await dump(b.page);
      const drawn = [];
      for (const zone of zones) {
        const fill = node(scene, zone.path.split('/').slice(-3).join('/') + '/Fill');
        check(fill, `${zone.name} has no visible fill`);
        // Beside the letter badge and away from the counter's digits; and the zone's dark rim.
        const p = { x: fill.rect[0] + fill.rect[2] * 0.12, y: fill.rect[1] + fill.rect[3] * 0.5 };
        const rim = { x: zone.rect[0] + 2, y: zone.rect[1] + 2 };
        for (const [where, want] of [[p, hexColour(fill.color)], [rim, hexColour(zone.color)]]) {
          const got = png.at(where.x, where.y);
          const off = Math.max(...want.map((v, i) => Math.abs(v - got[i])));
          check(off <= 24, `${zone.name} at ${where.x},${where.y}: drawn ${got}, expected ${want}`);
        }
        drawn.push(fill.color);
      }
      checkEqual(new Set(drawn).size, 4, 'four different zone colours');
      const clock = node(scene, 'Clock/Time');
      check(clock && /^\d+$/.test(clock.text), 'the clock shows whole seconds');
    } finally {
      await closeBrowser(b);
    }
  },

  // The third start offers the shipped promoted game (seed 1 passes the show roll): its clip plays
  // in the popup's video area, silent until the player touches the page, then at the game's volume.
  async TheSuggestPopupPlaysItsClip(base) {
    const b = await openBrowser();
    try {
      for (let visit = 1; visit <= 2; visit++) {
        await startPage(b, base + '?seed=1');
        await b.page.waitForTimeout(300);
        check(!node(await dump(b.page), 'SDK_SUGGEST_POPUP/Panel'), `a game was offered at start ${visit}`);
      }
      await b.page.goto(base + '?seed=1');
      await pressable(b, 'SDK_SUGGEST_POPUP/Panel/ButtonPlay');
      const scene = await dump(b.page);
      checkEqual(textOf(scene, 'SDK_SUGGEST_POPUP/Panel/GameName'), 'Star Hop', 'the offered game');
      const video = node(scene, 'SDK_SUGGEST_POPUP/Panel/Media/Video');
      check(video, 'no visible video area');
      const clip = { x: video.rect[0], y: video.rect[1], width: video.rect[2], height: video.rect[3] };
      const first = await b.page.screenshot({ clip });
      await b.page.waitForTimeout(400);
      const second = await b.page.screenshot({ clip });
      fs.writeFileSync(path.join(out, 'suggest-clip-540x960.png'), await b.page.screenshot());
      const [one, two] = [decodePng(first), decodePng(second)];
      let moved = 0, colours = new Set();
      for (let y = 0; y < one.height; y += 2) {
        for (let x = 0; x < one.width; x += 2) {
          const [p, q] = [one.at(x, y), two.at(x, y)];
          if (Math.max(...p.map((v, i) => Math.abs(v - q[i]))) > 24) moved++;
          colours.add(p.map((v) => v >> 4).join());
        }
      }
      check(colours.size >= 8, `the video area shows ${colours.size} colours: no clip is drawn`);
      check(moved >= 20, `only ${moved} sampled pixels changed in 0.4 s: the clip does not play`);
      const sound = async () => JSON.parse((await b.touch.send('Runtime.evaluate', {
        expression: 'JSON.stringify(Object.values(Module.trVideos.all).map((v) => [v.element.muted, v.element.paused]))',
        returnByValue: true, userGesture: false,
      })).result.value);
      checkEqual(await sound(), [[true, false]], 'muted and playing before any touch');
      await press(b, [centre(node(scene, 'SDK_SUGGEST_POPUP/Panel/Title'))]);
      checkEqual(await sound(), [[false, false]], 'heard and still playing after a touch');
      check(b.problems.length === 0, 'page errors: ' + b.problems.join('; '));
    } finally {
      await closeBrowser(b);
    }
  },

  // A tap on a text field (the developer console's method box) focuses the page's hidden text box
  // inside the touch's own event, the only moment a phone's browser raises its keyboard for it.
  async ATextFieldTapFocusesTheTextBoxInsideTheTouch(base) {
    const b = await openBrowser();
    try {
      await b.context.addInitScript(() => {
        window.__focusedDuring = [];
        const focus = HTMLElement.prototype.focus;
        HTMLElement.prototype.focus = function (...rest) {
          if (this.tagName === 'INPUT') window.__focusedDuring.push(window.event ? window.event.type : 'no event');
          return focus.apply(this, rest);
        };
      });
      await pastTheTutorial(b, base);
      // Five seconds on the setup popup's title bring up the console's button.
      const title = await waitFor(b.page, 'the setup title', (s) => node(s, 'PopupChoose/Panel/Title'));
      await b.page.waitForTimeout(kSettleMs);
      const at = centre(title);
      await b.touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
      await b.page.waitForTimeout(5600);
      await b.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await pressNode(b, 'CheatButton');
      await pressNode(b, 'pInputMethod/ifMethod');
      const focused = await b.page.evaluate(() => [window.__focusedDuring, document.activeElement && document.activeElement.tagName]);
      checkEqual(focused[0][0], 'touchend', 'the first focus of the text box, by event');
      checkEqual(focused[1], 'INPUT', 'the focused element');
    } finally {
      await closeBrowser(b);
    }
  },

  // After one visit the offline copy starts the game with the network gone.
  async ASecondVisitStartsOffline(base) {
    const b = await openBrowser();
    try {
      await startPage(b, base);
      await b.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        return registration.active && registration.active.state;
      });
      await b.page.waitForTimeout(500);
      await b.context.setOffline(true);
      await b.page.reload();
      const scene = await waitFor(b.page, 'the game offline', (s) => (node(s, 'ButtonApply') || node(s, 'ButtonPlay')) && s);
      check(scene.nodes.length > 0, 'no scene offline');
    } finally {
      await closeBrowser(b);
    }
  },

  // Without WebGL the page says so instead of a blank screen.
  async WithoutWebGlThePageSaysSo(base) {
    const b = await openBrowser(['--disable-webgl', '--disable-3d-apis']);
    try {
      await b.page.goto(base);
      await b.page.waitForSelector('#problem:not([hidden])', { timeout: 15000 });
      const text = await b.page.textContent('#problem-text');
      check(/WebGL/.test(text), 'the message names WebGL: ' + text);
      check(await b.page.isHidden('#loading'), 'the loading bar is gone');
    } finally {
      await closeBrowser(b);
    }
  },
};

async function main() {
  if (!cases[caseName]) {
    console.error(`unknown case '${caseName}'; the cases: ${Object.keys(cases).join(', ')}`);
    return 2;
  }
  check(site && fs.existsSync(path.join(site, 'index.html')), `no page in ${site}`);
  const server = await serve(path.resolve(site));
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    await cases[caseName](base);
    console.log(`${caseName}: passed`);
    return 0;
  } catch (e) {
    console.error(`${caseName}: ${e instanceof Failure ? e.message : e.stack}`);
    return 1;
  } finally {
    server.close();
  }
}

process.exit(await main());
