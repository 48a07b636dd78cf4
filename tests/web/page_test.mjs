// The game's web page in Debian's headless Chromium: the first frames equal the desktop
// game's frames for the same input pixel for pixel; a unit is selected and moved; the
// end-turn button plays the computer's turn and opens the results page; a save survives a
// reload of the page. Prints the page's own measure of its frames and of the computer's
// turn.
//
// node page_test.mjs PAGE_DIR TOOL GAME_DIR
//   PAGE_DIR  the built page (build-web/), served read-only
//   TOOL      pixelfront-tool, for the desktop's frames (replayed in a copy of GAME_DIR)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [pageDir, tool, gameDir] = process.argv.slice(2);
if (!pageDir || !tool || !gameDir) {
  console.error('usage: node page_test.mjs PAGE_DIR TOOL GAME_DIR');
  process.exit(2);
}
if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error(`FAIL: ${pageDir}/index.html is missing: build the page with make web-build`);
  process.exit(1);
}

const W = 800, H = 600;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelfront-web-'));
let browser = null, server = null, openPageForLook = null;
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// --- The desktop's frames: the headless game, in a copy of the program folder ----------
// Each step is the input of one part of the run; a shot ends each step.
const steps = [
  { name: 'title', script: '' },
  { name: 'menu', script: 'key Enter\nwait 3\n' },
  { name: 'battle', script: 'key 1\nwait 4\n' },
  // The selected unit's HQ bonus shows a few frames after the selection.
  { name: 'selected', script: 'click left 312 434\nwait 12\n' },
  { name: 'moved', script: 'click left 340 400\nwait 240\n' },
  // End turn: the computer's turn (its frames take script time), then its results page.
  { name: 'results', script: 'click left 765 582\nwait 400\n' },
];
function desktopFrames() {
  const game = path.join(work, 'game');
  fs.cpSync(gameDir, game, { recursive: true });
  const script = steps.map((s) => `${s.script}shot ${s.name}\nwait 1\n`).join('');
  fs.writeFileSync(path.join(work, 'first.script'), script);
  execFileSync(tool, ['replay', path.join(work, 'first.script'), '--dir', game, '--shots', work]);
  const frames = {};
  for (const s of steps) {
    // ImageMagick turns the PNG into bare R,G,B bytes.
    const raw = execFileSync('convert', [path.join(work, `${s.name}.png`), '-depth', '8', 'rgb:-'],
                             { maxBuffer: 16 << 20 });
    if (raw.length != W * H * 3) throw new Error(`${s.name}.png is not ${W}x${H}`);
    frames[s.name] = raw;
  }
  return frames;
}

// --- The page ------------------------------------------------------------------------
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  return new Promise((resolve) => {
    const s = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      const root = path.resolve(dir);
      const file = path.join(root, path.normalize(name));
      if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      fs.createReadStream(file).pipe(res);
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

// The canvas read back at 800x600, as R,G,B bytes.
async function canvasPixels(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('screen');
    const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }), 'base64');
  const rgb = Buffer.alloc(W * H * 3);
  for (let i = 0; i < W * H; i++) rgba.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return rgb;
}

// Keeps a picture that did not match, for a look: in the temporary folder as a PNG.
function keep(name, rgb) {
  const file = path.join(os.tmpdir(), `pixelfront-web-${name}.png`);
  execFileSync('convert', ['-size', `${W}x${H}`, '-depth', '8', 'rgb:-', file], { input: rgb });
  console.log(`     the page's picture: ${file}`);
}

// Pixels that differ in the rows above `rows`, leaving out the square `skip` (x, y, size).
function differing(a, b, rows = H, skip = [0, 0, 0]) {
  let n = 0;
  for (let i = 0; i < W * rows; i++) {
    const x = i % W, y = Math.floor(i / W);
    if (x >= skip[0] && x < skip[0] + skip[2] && y >= skip[1] && y < skip[1] + skip[2]) continue;
    if (a[i * 3] != b[i * 3] || a[i * 3 + 1] != b[i * 3 + 1] || a[i * 3 + 2] != b[i * 3 + 2]) n++;
  }
  return n;
}

const framesShown = (page) => page.evaluate(() => (window.pixelfront ? window.pixelfront.frames().frames : 0));

// Lets the game show `n` more frames.
async function frames(page, n) {
  const target = (await framesShown(page)) + n;
  await page.waitForFunction((t) => window.pixelfront && window.pixelfront.frames().frames >= t, target,
                             { timeout: 60000 });
}

// Where a game pixel is on the page.
async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + (x + 0.5) * r.width / W, r.top + (y + 0.5) * r.height / H];
}

async function click(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.move(px, py);
  await frames(page, 2);
  // Down and up at once: the game sees the button held before the release counts, as a
  // quick tap; frames would not advance while it waits for the release.
  await page.mouse.down();
  await page.mouse.up();
  await frames(page, 3);
}

async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.pixelfront && window.pixelfront.frames().frames >= 3, null,
                             { timeout: 120000 });
}

async function main() {
  const desktop = desktopFrames();
  server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  browser = await chromium.launch({
    executablePath: process.env.PF_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  // A context of its own: a new, empty profile, so no save of an earlier run is found.
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  openPageForLook = page;
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() == 'error') errors.push(m.text()); });

  await openPage(page, url);
  const size = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return `${c.width}x${c.height} shown ${c.getBoundingClientRect().width}x${c.getBoundingClientRect().height}`;
  });
  check(size == '800x600 shown 800x600', `canvas ${size} in a 1024x768 page (whole factor 1)`);

  // The first frames, step by step, as the desktop game shows them for the same input.
  for (const s of steps) {
    if (s.name == 'menu') await page.keyboard.press('Enter');
    if (s.name == 'battle') await page.keyboard.press('1');
    if (s.name == 'selected') await click(page, 312, 434);
    if (s.name == 'moved') await click(page, 340, 400);
    if (s.name == 'results') {
      await click(page, 765, 582);
      await page.waitForFunction(() => window.pixelfront.turns.length >= 1, null, { timeout: 300000 });
    }
    await frames(page, s.name == 'moved' ? 240 : 12);
    const shown = await canvasPixels(page);
    const n = differing(shown, desktop[s.name]);
    check(n == 0, `${s.name}: ${n} pixels differ from the desktop's frame`);
    if (n) keep(s.name, shown);
  }
  check(differing(desktop.moved, desktop.selected) > 0, 'the move changed the board');
  check(differing(desktop.results, desktop.moved) > 0, 'the end of the turn opened the results page');
  const turn = await page.evaluate(() => window.pixelfront.turns[0]);
  console.log(`computer's turn in the page (scenario 1): ${JSON.stringify(turn)}`);
  await page.keyboard.press('Escape');
  await frames(page, 6);

  // Save, reload the page, start the same scenario afresh and load: the saved board is back.
  await click(page, 665, 582);
  await frames(page, 6);
  const saved = await canvasPixels(page);
  console.log(`frames in the page: ${JSON.stringify(await page.evaluate(() => window.pixelfront.frames()))}`);
  await openPage(page, url);
  await page.keyboard.press('Enter');
  await frames(page, 6);
  await page.keyboard.press('1');
  await frames(page, 10);
  const fresh = await canvasPixels(page);
  await click(page, 710, 582);
  const [sx, sy] = await pagePoint(page, 665, 582);
  await page.mouse.move(sx, sy);
  await frames(page, 10);
  const loaded = await canvasPixels(page);
  // The board, above the control bar and its lights, without the mark of "no unit
  // selected" in the top-left corner, which the move left and a load clears.
  const boardRows = 550, noSelection = [0, 0, 12];
  const afterLoad = differing(loaded, saved, boardRows, noSelection);
  check(differing(fresh, saved, boardRows) > 0, 'the saved board differs from the scenario\'s start');
  check(afterLoad == 0, `after a reload the load button brings back the saved board (${afterLoad} pixels differ)`);
  if (afterLoad) {
    keep('saved', saved);
    keep('loaded', loaded);
  }

  // The speed of a computer's turn that moves: scenario 6, where the enemy comes on at once.
  // "Leave Game Y/N?" waits for its key without showing frames.
  await page.keyboard.press('Escape');
  await page.keyboard.press('Y');
  await frames(page, 6);
  await page.keyboard.press('Enter');
  await frames(page, 6);
  await page.keyboard.press('6');
  await frames(page, 10);
  await click(page, 765, 582);
  await frames(page, 60);
  const shot = process.env.PF_WEB_SCREENSHOT;
  if (shot) await page.screenshot({ path: shot });
  await page.waitForFunction(() => window.pixelfront.turns.length >= 1, null, { timeout: 300000 });
  await frames(page, 10);  // the results page opens at the next frame of the battle
  const moving = await page.evaluate(() => window.pixelfront.turns[0]);
  check(moving.frames > 0, `the computer's turn in scenario 6 showed its moves (${moving.frames} frames)`);
  console.log(`computer's turn in the page (scenario 6): ${JSON.stringify(moving)}`);

  check(errors.length == 0, `no errors in the page${errors.length ? ': ' + errors.join(' | ') : ''}`);

  // A browser whose storage refuses the save: the game says so in its notice box.
  await page.keyboard.press('Escape');  // the results page of the turn
  await frames(page, 6);
  const beforeSave = await canvasPixels(page);
  await page.evaluate(() => {
    IDBDatabase.prototype.transaction = function() { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  });
  await click(page, 665, 582);
  await frames(page, 6);
  const refused = await canvasPixels(page);
  if (shot) await page.screenshot({ path: shot.replace(/\.png$/, '_refused.png') });
  const told = errors.some((e) => e.includes('cannot keep the saved files in the browser') && e.includes('quota'));
  check(told, 'a save the storage refuses is reported');
  const at = (rgb, x, y) => Array.from(rgb.subarray((y * W + x) * 3, (y * W + x) * 3 + 3)).join(',');
  check(at(beforeSave, 1, 1) != '128,32,32' && at(refused, 0, 0) == '255,255,255' && at(refused, 1, 1) == '128,32,32',
        'the notice box shows at the top of the picture');
}

try {
  await main();
} catch (e) {
  console.log(`FAIL ${e && e.stack || e}`);
  failures++;
  if (openPageForLook) {
    const file = path.join(os.tmpdir(), 'pixelfront-web-failed.png');
    await openPageForLook.screenshot({ path: file }).catch(() => {});
    console.log(`     the page when it failed: ${file}`);
  }
} finally {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
