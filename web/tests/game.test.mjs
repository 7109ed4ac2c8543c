// The web build in a real browser (Debian's chromium, headless, a phone's viewport): it
// starts, takes taps and typing, keeps its settings, plays offline and draws what it should.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import * as b from './browser.mjs';

const BACKGROUND = '#1d2b53';
const PRIMARY = '#ff8a3d';
const PANEL = '#fdfbf7';
const DEEP = '#141d3b';  // the host's clear colour

// Tells the page its tab went to the background (or came back), as the browser would.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

let server, browser;
before(async () => {
  server = await b.serve();
  browser = await b.launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

async function alphaOf(page, path) {
  const j = JSON.parse(await b.query(page, `dump ${path}`));
  return j.components.find((c) => c.type === 'CanvasGroup').alpha;
}

describe('start', () => {
  test('the page loads to the splash, then the lobby, drawing the expected colours', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    // The tab starts in the background: the game waits on its first frame, game time stopped.
    await context.addInitScript(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    });
    await b.open(page, server.url);
    assert.equal(await b.sceneName(page), 'StartScene');
    assert.equal(await page.evaluate(() => parseFloat(document.getElementById('progress').style.width)), 100);
    await page.locator('#loading').waitFor({ state: 'hidden' });
    // The canvas fills the phone at its pixel ratio.
    const size = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
    });
    assert.deepEqual(size, [Math.round(412 * 2.625), Math.round(915 * 2.625), 412, 915]);

    await page.waitForTimeout(700);  // longer than the splash's whole fade
    assert.equal(await b.sceneName(page), 'StartScene');
    assert.equal(await alphaOf(page, 'UI/Splash'), 1);
    const emblem = await b.rectOf(page, 'UI/Splash/Emblem');
    const [corner, disc] = await b.coloursAt(page, [[10, 10], [emblem.x + emblem.w * 0.18, emblem.y + emblem.h / 2]]);
    assert.ok(b.near(corner, BACKGROUND), `background ${corner}`);
    assert.ok(b.near(disc, PRIMARY), `emblem ${disc}`);
    await b.shot(page, 'splash');

    // Back in front: the splash fades and the lobby follows.
    await setHidden(page, false);
    await b.waitForScene(page, 'LobbyScene', 10000);
    assert.equal((await b.query(page, 'text UI/Content/Title')).trim(), 'Rèn luyện trí não');
    await b.until(async () => (await alphaOf(page, 'UI/Content/Games/STN')) === 1, 6000, 'the lobby to settle');
    // A game card shows its panel colour, and the page's background shows around the cards.
    const card = await b.rectOf(page, 'UI/Content/Games/STN');
    const last = await b.rectOf(page, 'UI/Content/Games/KTIQ');
    const [panel, below] = await b.coloursAt(page, [[card.x + 5, card.y + card.h / 2], [8, last.y + last.h + 10]]);
    assert.ok(b.near(panel, PANEL), `card ${panel}`);
    assert.ok(b.near(below, BACKGROUND), `lobby background ${below}`);
    await b.shot(page, 'lobby');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the manifest is read without errors and names its icons', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, server.url);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'standalone');
    assert.equal(parsed.orientation, 'portrait');
    for (const icon of parsed.icons) {
      const r = await page.request.get(new URL(icon.src, server.url).href);
      assert.equal(r.status(), 200, icon.src);
      const png = await r.body();
      assert.equal(png.readUInt32BE(16), Number(icon.sizes.split('x')[0]), `${icon.src} width`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('install', () => {
  test('the browser finds the page installable', async () => {
    const { context, dir } = await b.launchWithProfile();
    try {
      const page = context.pages()[0] || await context.newPage();
      await b.open(page, server.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
      const cdp = await context.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    } finally {
      await context.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('taps', () => {
  test('a tap opens a dialog and another closes it', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, `${server.url}?scene=DialogTest`);
    await b.waitForScene(page, 'DialogTest');
    await b.tapObject(page, 'UI/OpenConfirm');
    await b.until(async () => (await b.rectOf(page, 'UI/ConfirmPopup/Panel')) !== null, 6000, 'the confirm popup');
    await b.until(async () => (await alphaOf(page, 'UI/ConfirmPopup')) === 1, 6000, 'the popup to fade in');
    const panel = await b.rectOf(page, 'UI/ConfirmPopup/Panel');
    const [inside] = await b.coloursAt(page, [[panel.x + 8, panel.y + panel.h / 2]]);
    assert.ok(b.near(inside, PANEL), `panel ${inside}`);
    await b.shot(page, 'confirm-popup');
    await b.tapObject(page, 'UI/ConfirmPopup/Panel/OkButton');
    await b.until(async () => (await b.rectOf(page, 'UI/ConfirmPopup')) === null, 6000, 'the popup to close');
    assert.equal((await b.query(page, 'text UI/Result')).trim(), 'Đồng ý');

    await b.tapObject(page, 'UI/OpenMessage');
    await b.until(async () => (await b.rectOf(page, 'UI/MessagePopup')) !== null, 6000, 'the message popup');
    await b.until(async () => (await alphaOf(page, 'UI/MessagePopup')) === 1, 6000, 'the message to fade in');
    await b.shot(page, 'message-popup');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('two fingers at once press only once', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, `${server.url}?scene=DialogTest`);
    await b.waitForScene(page, 'DialogTest');
    const r = await b.rectOf(page, 'UI/OpenConfirm');
    const cdp = await context.newCDPSession(page);
    const points = [{ x: r.x + r.w * 0.3, y: r.y + r.h / 2, id: 1 }, { x: r.x + r.w * 0.7, y: r.y + r.h / 2, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [points[0]] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [points[0]] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
    const dump = JSON.parse(await b.query(page, 'dump UI'));
    assert.equal(dump.children.filter((c) => c.name === 'ConfirmPopup').length, 1);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('sound', () => {
  test('sound starts with the first tap, plays the tap sound and stops in a hidden tab', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, `${server.url}?scene=DialogTest`);
    await b.waitForScene(page, 'DialogTest');
    const audio = () => page.evaluate(() => window.kiv.module.kivAudio());
    assert.equal((await audio()).state, 'none', 'no sound before a gesture');
    await b.tapObject(page, 'UI/OpenMessage');
    await b.until(async () => (await audio()).peak > 0.01, 5000, 'the tap sound to be heard');
    const running = await audio();
    assert.equal(running.state, 'running');
    await setHidden(page, true);
    await b.until(async () => (await audio()).state === 'suspended', 6000, 'the sound to stop');
    await setHidden(page, false);
    await b.until(async () => (await audio()).state === 'running', 6000, 'the sound to come back');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('orientation', () => {
  test('a landscape scene on a phone held upright asks to turn it, and fills it once turned', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, `${server.url}?scene=WebTest`);
    await b.waitForScene(page, 'WebTest');
    await b.tapObject(page, 'UI/Rotate');
    await page.locator('#turn').waitFor({ state: 'visible' });
    const canvas = () => page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return [r.width, r.height];
    });
    const [w, h] = await canvas();
    assert.ok(w / h >= 4 / 3 - 0.01, `a landscape shape ${w} x ${h}`);
    await page.setViewportSize({ width: 915, height: 412 });
    await page.locator('#turn').waitFor({ state: 'hidden' });
    await b.until(async () => {
      const [cw, ch] = await canvas();
      return cw === 915 && ch === 412;
    }, 6000, 'the canvas to fill the turned phone');
    await b.until(async () => JSON.parse(await b.query(page, 'dump UI')).rect[2] === Math.round(915 * 2.625), 3000,
      'the game to lay out for the new size');
    await b.shot(page, 'landscape');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('missing browser features', () => {
  for (const [what, script, words] of [
    ['WebAssembly', () => { delete window.WebAssembly; }, 'WebAssembly'],
    ['WebGL', () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    }, 'WebGL'],
  ]) {
    test(`without ${what} the page says so plainly`, async () => {
      const { context, page } = await b.phonePage(browser);
      await context.addInitScript(script);
      await page.goto(server.url);
      await page.locator('#problem').waitFor({ state: 'visible' });
      assert.match(await page.locator('#problem-text').textContent(), new RegExp(words));
      assert.equal(await page.locator('#loading').isHidden(), true);
      await context.close();
    });
  }
});

describe('typing', () => {
  test('typing through the input over a field reaches the field', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, `${server.url}?scene=WebTest`);
    await b.waitForScene(page, 'WebTest');
    const field = await b.tapObject(page, 'UI/Answer');
    const entry = page.locator('#entry');
    await entry.waitFor({ state: 'visible' });
    assert.equal(await entry.getAttribute('inputmode'), 'numeric');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'entry');
    const box = await entry.boundingBox();
    assert.ok(Math.abs(box.x - field.x) < 1 && Math.abs(box.y - field.y) < 1 && Math.abs(box.width - field.w) < 1,
      `input ${JSON.stringify(box)} over field ${JSON.stringify(field)}`);

    // The input writes with the game's own faces (the cut-down fonts the page loaded).
    const faces = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts].filter((f) => f.family.includes('DejaVu Sans')).map((f) => `${f.weight} ${f.status}`);
    });
    assert.deepEqual(faces.sort(), ['400 loaded', '700 loaded']);
    await page.keyboard.type('12a3');
    await b.until(async () => (await b.query(page, 'text UI/Answer')).trim() === '123', 6000, 'the digits');
    await b.until(async () => (await entry.inputValue()) === '123', 6000, 'the input to drop the letter');
    await b.shot(page, 'typing');
    await page.keyboard.press('Backspace');
    await b.until(async () => (await b.query(page, 'text UI/Answer')).trim() === '12', 6000, 'the deletion');
    await page.keyboard.press('Enter');
    await b.until(async () => (await b.query(page, 'text UI/Echo')).trim() === 'Answer: 12', 6000, 'the submit');

    // Another field takes the input over, with the full keyboard and Vietnamese text.
    await b.tapObject(page, 'UI/Name');
    await b.until(async () => JSON.parse(await b.query(page, 'dump UI/Name')).components[0].focused, 6000, 'focus');
    assert.equal(await entry.getAttribute('inputmode'), 'text');
    assert.equal(await entry.inputValue(), '');
    await page.keyboard.type('Việt Nam ơi');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    await b.until(async () => (await b.query(page, 'text UI/Echo')).trim() === 'Name: Việt Nam ơ', 6000, 'the name');
    assert.equal((await b.query(page, 'text UI/Answer')).trim(), '12', 'the first field kept its text');

    // Tapping the background lets the field go; the input goes with it.
    await page.touchscreen.tap(206, 880);
    await entry.waitFor({ state: 'hidden' });
    assert.equal((await b.query(page, 'text UI/Name')).trim(), 'Việt Nam ơ');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('storage', () => {
  test('the stored settings survive a reload', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, `${server.url}?scene=WebTest`);
    await b.waitForScene(page, 'WebTest');
    const on = async () => JSON.parse(await b.query(page, 'dump UI/Sound')).components[0].on;
    assert.equal(await on(), true, 'sound is on at the first start');
    await b.tapObject(page, 'UI/Sound');
    await b.until(async () => (await on()) === false, 6000, 'the switch');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('kiv.store')));
    assert.equal(JSON.parse(stored.SETTING_DATA).SFX, false);

    await page.reload();
    await page.waitForFunction(() => window.kivReady === true && window.kiv && window.kiv.query);
    await b.waitForScene(page, 'WebTest');
    assert.equal(await on(), false, 'the switch stayed off');
    assert.match(await b.query(page, 'store SETTING_DATA'), /"SFX":false/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a full storage logs a line and the game goes on in memory', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await context.addInitScript(() => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await b.open(page, `${server.url}?scene=WebTest`);
    await b.waitForScene(page, 'WebTest');
    await b.tapObject(page, 'UI/Sound');
    await b.until(async () => /storage is full/.test(await b.query(page, 'log')) || errors.some((e) => /full/.test(e)),
      3000, 'the log line');
    assert.match(await b.query(page, 'store SETTING_DATA'), /"SFX":false/, 'kept in memory');
    assert.equal(await b.sceneName(page), 'WebTest');
    assert.ok(errors.every((e) => /storage is full/.test(e)), errors.join('\n'));
    await context.close();
  });
});

describe('stored data', () => {
  test('an unreadable stored record is logged and the first-start settings are used', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await context.addInitScript(() => {
      localStorage.setItem('kiv.store', JSON.stringify({ SETTING_DATA: '{"SFX": tru' }));
    });
    await b.open(page, `${server.url}?scene=WebTest`);
    await b.waitForScene(page, 'WebTest');
    assert.equal(JSON.parse((await b.query(page, 'store SETTING_DATA')).split(' = ')[1]).SFX, true);
    assert.deepEqual(errors, ['[error] The stored settings could not be read; the first-start settings are used.']);
    await context.close();
  });
});

describe('offline', () => {
  test('with the network off, a reload still starts the game', async () => {
    const { context, page, errors } = await b.phonePage(browser);
    await b.open(page, server.url);
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.ready;
      return reg.active && navigator.serviceWorker.controller !== null;
    }, null, { timeout: 10000 });
    const cached = await page.evaluate(async () => {
      const keys = await caches.keys();
      const cache = await caches.open(keys.find((k) => k.startsWith('kiv-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    for (const f of ['/', '/kiv.wasm', '/kiv.js', '/fonts/DejaVuSans.ttf', '/loader.js', '/manifest.webmanifest'])
      assert.ok(cached.includes(f), `${f} is cached`);

    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.kivReady === true && window.kiv && window.kiv.query, null, { timeout: 15000 });
    assert.equal(await b.sceneName(page), 'StartScene');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('updates', () => {
  test('a new build is offered, and taking it reloads into the new version', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'kiv-site-'));
    cpSync(b.site, folder, { recursive: true });
    const copy = await b.serve(folder);
    const { context, page, errors } = await b.phonePage(browser);
    try {
      await b.open(page, copy.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
      const before = await page.evaluate(() => caches.keys());
      // A new build: the worker's version changes.
      const worker = join(folder, 'sw.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/var VERSION = '([0-9a-f]+)'/, "var VERSION = '$1next'"));
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.locator('#update').waitFor({ state: 'visible', timeout: 10000 });
      assert.equal(await b.sceneName(page) !== '', true, 'the game goes on meanwhile');
      await Promise.all([page.waitForEvent('load'), page.click('#reload')]);
      await page.waitForFunction(() => window.kivReady === true, null, { timeout: 15000 });
      const after = await page.evaluate(() => caches.keys());
      assert.equal(after.length, 1);
      assert.ok(after[0].endsWith('next') && !before.includes(after[0]), `${before} -> ${after}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      copy.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
