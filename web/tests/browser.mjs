// What every browser test shares: the built site served on a free localhost port, Debian's
// chromium launched headless with WebGL on SwiftShader, a phone-sized context, and small
// helpers that ask the running game where its objects are.
import { spawn } from 'node:child_process';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = join(here, '..', '..');
export const site = process.env.KIV_SITE || join(repo, 'build', 'web', 'site');
export const shots = process.env.KIV_SHOTS || join(repo, 'build', 'web', 'shots');

// The one place for the launch flags. SwiftShader through ANGLE gives WebGL without a GPU
// (--use-gl=swiftshader alone turns WebGL off; --disable-gpu is not needed: WebGL runs on
// SwiftShader with or without it); the rest keeps a fresh profile quiet.
export const CHROMIUM_ARGS = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
];

// A phone: 412 x 915 CSS pixels at 2.625 device pixels each, touch.
export const PHONE = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  locale: 'vi-VN',
};

export function chromiumPath() {
  if (process.env.KIV_CHROMIUM) return process.env.KIV_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS });
}

// A browser with a profile of its own (a new, empty folder): what installing needs. The
// caller closes the context and removes the folder.
export async function launchWithProfile() {
  const dir = mkdtempSync(join(tmpdir(), 'kiv-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS, ...PHONE,
  });
  return { context, dir };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// python3's own server on a free port of 127.0.0.1 (it serves .wasm with the right type).
export async function serve(folder = site) {
  if (!existsSync(join(folder, 'index.html'))) throw new Error(`no built site in ${folder}: run scripts/build web`);
  const port = await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const r = await fetch(url);
      if (r.ok) return { url, port, stop: () => child.kill() };
    } catch { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  child.kill();
  throw new Error('the local server did not start');
}

// A page of a new phone context that records console errors and page errors.
export async function phonePage(browser, options = {}) {
  const context = await browser.newContext({ ...PHONE, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors };
}

// Waits until the game drew its first frame.
export async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.kivReady === true && window.kiv && window.kiv.query, null, { timeout: 20000 });
}

export async function query(page, line) {
  return page.evaluate((l) => window.kiv.query(l), line);
}

export async function sceneName(page) {
  return (await query(page, 'scene')).split(' ')[0];
}

export async function waitForScene(page, name, timeout = 10000) {
  await page.waitForFunction((n) => window.kiv.query('scene').split(' ')[0] === n, name, { timeout });
}

// The object's rectangle on the page, in CSS pixels; null when it is not there.
export async function rectOf(page, path) {
  const answer = await query(page, `dump ${path}`);
  if (!answer.startsWith('{')) return null;
  const [x, y, w, h] = JSON.parse(answer).rect;
  return page.evaluate(([x, y, w, h]) => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    const k = c.width / r.width;
    return { x: r.left + x / k, y: r.top + y / k, w: w / k, h: h / k };
  }, [x, y, w, h]);
}

export async function tapObject(page, path) {
  const r = await rectOf(page, path);
  if (!r) throw new Error(`no object ${path}`);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return r;
}

// The colours the player sees at CSS points, read back from a screenshot of the page.
export async function coloursAt(page, points) {
  const png = await page.screenshot({ scale: 'css' });
  return page.evaluate(async ([b64, pts]) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return pts.map(([x, y]) => Array.from(g.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)));
  }, [png.toString('base64'), points]);
}

export function near(actual, hex, tolerance = 8) {
  const want = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return actual.every((v, i) => Math.abs(v - want[i]) <= tolerance);
}

// a over b at the given opacity, as "#rrggbb".
export function blend(a, b, alpha) {
  const ch = (hex, i) => parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16);
  return '#' + [0, 1, 2].map((i) => Math.round(ch(a, i) * alpha + ch(b, i) * (1 - alpha))
    .toString(16).padStart(2, '0')).join('');
}

export async function shot(page, name) {
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, `${name}.png`), scale: 'device' });
}

// Waits for a condition on the game, polling its answers.
export async function until(fn, timeout = 8000, what = 'condition') {
  const end = Date.now() + timeout;
  for (;;) {
    if (await fn()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
