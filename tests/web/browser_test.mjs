// The browser game in headless Chromium (the system's, never a downloaded
// one), driven by playwright-core. Serves the built site itself, so it can
// also check that no request ever leaves it.
//
//   node tests/web/browser_test.mjs [SITE_DIR] [--only NAME] [--shots DIR] [--headless STARVEIL]
//
// SITE_DIR defaults to build-web/site. Chromium is found on PATH (chromium,
// chromium-browser) or taken from $STARVEIL_CHROMIUM. Screenshots of every
// check land in --shots (default: SITE_DIR/../web-test-shots) to look at.
// --headless names the desktop build's game (default build/starveil), whose
// headless runs the page's own runs are held against.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { count } from './png.mjs';
import { PHONE, launch, openGame, serve, shot as takeShot, siteFromArgs, waitOfflineReady, waitShown } from './harness.mjs';

const args = process.argv.slice(2);
const i = args.indexOf('--only');
const only = i >= 0 ? args.splice(i, 2)[1] : undefined;
const h = args.indexOf('--headless');
const headlessGame = resolve(h >= 0 ? args.splice(h, 2)[1] : join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'starveil'));
const { site, shots } = siteFromArgs(args);
const shot = (page, name) => takeShot(page, shots, name);
const here = dirname(fileURLToPath(import.meta.url));

// Where the 9:16 play view sits in a screenshot: inside the canvas (which
// keeps to the safe area), letterboxed as the renderer does it.
async function playView(page) {
  const c = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left * devicePixelRatio, y: r.top * devicePixelRatio, w: canvas.width, h: canvas.height };
  });
  const wide = c.w > c.h * 9 / 16;
  const w = wide ? Math.round(c.h * 9 / 16) : c.w, h = wide ? c.h : Math.round(c.w * 16 / 9);
  return { x: Math.round(c.x) + Math.floor((c.w - w) / 2), y: Math.round(c.y) + Math.floor((c.h - h) / 2), w, h };
}
// A world point (the camera shows y -6..6 over the view's height) in screenshot pixels.
function worldToShot(view, wx, wy) {
  const unit = view.h / 12;
  return { x: Math.round(view.x + view.w / 2 + wx * unit), y: Math.round(view.y + view.h / 2 - wy * unit), unit };
}

const lit = ([r, g, b]) => r + g + b > 60;                    // anything but the black bars
const shipLike = ([r, g, b]) => r > 185 && g > 185 && b > 200;  // the fighter's whites (not its shots' cyan)

// The game starts at its title; START (placed by the title scene's data, on
// the 540 x 960 reference canvas stretched over the play view) leads to the
// play scene, "GameScene".
function findNode(objects, name, at = [0, 0]) {
  for (const o of objects ?? []) {
    const pos = [at[0] + (o.pos?.[0] ?? 0), at[1] + (o.pos?.[1] ?? 0)];
    if (o.name === name) return { pos, rect: o.rect ?? [0, 0] };
    const inner = findNode(o.children, name, pos);
    if (inner) return inner;
  }
  return null;
}
const findObject = (objects, name) => findNode(objects, name)?.pos ?? null;
const titleScene = JSON.parse(readFileSync(join(here, '..', '..', 'resources', 'scenes', 'title.json'), 'utf8'));
const START_BUTTON = findObject(titleScene.objects, 'StartButton');

async function tapCanvas(page, [cx, cy]) {
  const v = await playView(page);
  const { ratio, touch } = await page.evaluate(() => ({ ratio: devicePixelRatio, touch: navigator.maxTouchPoints > 0 }));
  const x = (v.x + v.w * (0.5 + cx / 540)) / ratio, y = (v.y + v.h * (0.5 - cy / 960)) / ratio;
  await (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));  // a desktop browser clicks
}

async function reachPlay(page) {
  if (await page.evaluate(() => Module.svScene) !== 'GameScene') {
    check(START_BUTTON, 'the title scene has no StartButton');
    await page.waitForTimeout(500);  // the title settles
    await shot(page, 'title');
    await tapCanvas(page, START_BUTTON);
    await page.waitForFunction(() => Module.svScene === 'GameScene', null, { timeout: 15000 })
      .catch(() => { throw new Error('START did not lead to the play scene'); });
  }
  // The ship is see-through for its first 3 s of play; then it is solid, at its start.
  for (const until = Date.now() + 10000; Date.now() < until; await page.waitForTimeout(250)) {
    const img = await shot(page, 'play');
    if (shipCount(img, await playView(page), 0, -3.5) > SOLID_SHIP) return;
  }
  throw new Error('the ship never showed solid at its start');
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The share of the fighter's whites in the square of one world unit round a
// point: about 8 % where it is, solid; under 1 % where it is see-through
// (its first seconds) or not there.
const SOLID_SHIP = 0.04;
function shipCount(img, view, wx, wy) {
  const p = worldToShot(view, wx, wy);
  const half = Math.round(p.unit * 0.5);
  return count(img, { x: p.x - half, y: p.y - half, w: 2 * half, h: 2 * half }, shipLike) / (4 * half * half);
}

// Drags touch 0 through CDP, as a finger would: down, moves, up.
async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
async function mouseDrag(page, from, to, steps = 12) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await page.waitForTimeout(16);
  }
  await page.mouse.up();
}

// --- the checks -------------------------------------------------------------

const checks = [];
const test = (name, run) => checks.push({ name, run });

test('the page loads without a console error, shows the game and asks nothing of any other site', async (b, origin) => {
  const g = await openGame(b, origin);
  await reachPlay(g.page);
  const img = await shot(g.page, 'loaded');
  const view = await playView(g.page);
  check(img.width === 540 && img.height === 960, `screenshot is ${img.width}x${img.height}`);
  check(count(img, view, lit) > view.w * view.h * 0.5, 'the play view is mostly dark: the backdrop is not drawn');
  check(shipCount(img, view, 0, -3.5) > SOLID_SHIP, 'no ship at its starting place');
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  const foreign = g.requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('data:') && !u.startsWith('blob:'));
  check(foreign.length === 0, 'requests outside the site: ' + foreign.join(', '));
  check(g.log.some((l) => l.startsWith('Browser: ')), 'no start-up line in the log');
  await g.context.close();
});

// A drag moves the ship by the finger's travel, on a phone (touch through CDP)
// and on a desktop browser (the mouse). The page itself never moves.
for (const how of ['touch', 'mouse']) {
  test(`a ${how} drag moves the ship and never the page`, async (b, origin) => {
    const options = how === 'touch' ? PHONE : { viewport: { width: 540, height: 960 } };
    const g = await openGame(b, origin, options);
    await reachPlay(g.page);
    const before = await shot(g.page, `${how}-drag-before`);
    const view = await playView(g.page);
    const start = worldToShot(view, 0, -3.5);
    const travel = { x: 1.5, y: 2 };  // world units
    const from = { x: start.x, y: start.y - 2 * start.unit };  // a finger above the ship, not on it
    const to = { x: from.x + travel.x * start.unit, y: from.y - travel.y * start.unit };
    check(shipCount(before, view, 0, -3.5) > SOLID_SHIP, 'no ship at its starting place');
    await (how === 'touch' ? touchDrag(g.page, from, to) : mouseDrag(g.page, from, to));
    await g.page.waitForTimeout(300);
    const after = await shot(g.page, `${how}-drag-after`);
    const left = shipCount(after, view, 0, -3.5), arrived = shipCount(after, view, travel.x, -3.5 + travel.y);
    check(left < SOLID_SHIP / 4, `the ship is still where it started (${(100 * left).toFixed(1)} % ship there)`);
    check(arrived > SOLID_SHIP, `the ship is not where the drag took it (${(100 * arrived).toFixed(1)} % ship there)`);
    const page = await g.page.evaluate(() => ({
      scrollX, scrollY, scale: visualViewport ? visualViewport.scale : 1,
      selected: String(getSelection()), touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      menu: !document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
    }));
    check(page.scrollX === 0 && page.scrollY === 0 && page.scale === 1, 'the page scrolled or zoomed: ' + JSON.stringify(page));
    check(page.selected === '' && page.touchAction === 'none' && page.menu, 'the page reacts to touches: ' + JSON.stringify(page));
    check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
    await g.context.close();
  });
}

test('the arrow keys steer in a desktop browser, and a key held as the page loses focus lets go', async (b, origin) => {
  const g = await openGame(b, origin, { viewport: { width: 540, height: 960 } });
  await reachPlay(g.page);
  await g.page.keyboard.down('ArrowLeft');
  await g.page.waitForTimeout(500);
  await g.page.keyboard.up('ArrowLeft');
  await g.page.waitForTimeout(200);
  const img = await shot(g.page, 'keys-left');
  const view = await playView(g.page);
  check(shipCount(img, view, 0, -3.5) < SOLID_SHIP / 4, 'the ship is still at its start');
  let best = 0;
  for (let x = -0.25; x >= -3; x -= 0.125) best = Math.max(best, shipCount(img, view, x, -3.5));
  check(best > SOLID_SHIP, 'the ship is not to the left of its start');
  // Held down, then the window loses focus: the key's release never comes, but the ship stops.
  await g.page.keyboard.down('ArrowRight');
  await g.page.waitForTimeout(150);
  await g.page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await g.page.evaluate(() => window.dispatchEvent(new Event('focus')));
  const a = await shot(g.page, 'keys-after-blur-1');
  await g.page.waitForTimeout(400);
  const c = await shot(g.page, 'keys-after-blur-2');
  let at = -1, atLater = -1;
  for (let x = -3; x <= 3; x += 0.125) {
    if (shipCount(a, view, x, -3.5) > SOLID_SHIP && at < 0) at = x;
    if (shipCount(c, view, x, -3.5) > SOLID_SHIP && atLater < 0) atLater = x;
  }
  check(at > -3.1 && Math.abs(atLater - at) < 0.3, `the ship went on steering after the focus came back (${at} to ${atLater})`);
  await g.page.keyboard.up('ArrowRight');
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

test('a damaged saved value is kept aside and the game still starts', async (b, origin) => {
  const damaged = '{"int": {"Stage": 3}, "float": {"Score": "lots"}}';
  const g = await openGame(b, origin, PHONE, { before: `localStorage.setItem('starveil.save', ${JSON.stringify(damaged)})` });
  await reachPlay(g.page);
  const stored = await g.page.evaluate(() => ({ save: localStorage.getItem('starveil.save'), bad: localStorage.getItem('starveil.save.bad') }));
  check(stored.bad === damaged, 'the damaged value was not kept under starveil.save.bad: ' + stored.bad);
  check(stored.save && JSON.parse(stored.save).int.Stage === 0, 'the game did not start afresh: ' + stored.save);
  check(g.log.filter((l) => l.includes('damaged')).length === 1, 'not one log line about the damage');
  const img = await shot(g.page, 'damaged-store');
  check(shipCount(img, await playView(g.page), 0, -3.5) > SOLID_SHIP, 'the game does not show');
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// Storage the browser refuses: switched off (as some private modes do: any
// touch of it throws), or full (every write throws).
const refusals = {
  'switched off': `Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('no', 'SecurityError'); } });`,
  'full': `Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };`,
};
for (const [kind, script] of Object.entries(refusals)) {
  test(`storage that is ${kind} costs one log line and the game plays on`, async (b, origin) => {
    const g = await openGame(b, origin, PHONE, { init: script });
    await reachPlay(g.page);
    const view = await playView(g.page);
    const start = worldToShot(view, 0, -3.5);
    await touchDrag(g.page, { x: start.x, y: start.y - 100 }, { x: start.x - start.unit, y: start.y - 100 });
    await g.page.waitForTimeout(300);
    const img = await shot(g.page, `storage-${kind.replace(' ', '-')}`);
    check(shipCount(img, view, -1, -3.5) > SOLID_SHIP, 'the game does not play');
    const lines = g.log.filter((l) => l.startsWith('Progress cannot be saved'));
    check(lines.length === 1, `${lines.length} log lines about it: ` + lines.join(' | '));
    check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
    await g.context.close();
  });
}

test('saved progress survives a reload', async (b, origin) => {
  const saved = { version: 1, int: { Stage: 4, Power: 2, BGM: 1, Sound: 1, Vib: 1, Boom: 3 }, float: { Score: 12345 } };
  const g = await openGame(b, origin, PHONE, { before: `localStorage.setItem('starveil.save', ${JSON.stringify(JSON.stringify(saved))})` });
  await reachPlay(g.page);
  const read = () => g.page.evaluate(() => JSON.parse(localStorage.getItem('starveil.save')));
  // The stage start saves the progress it read: the stage is still the fifth.
  let now = await read();
  check(now.int.Stage === 4 && now.float.Score === 12345, 'the game did not play on from the saved stage: ' + JSON.stringify(now));
  await shot(g.page, 'saved-stage-5');
  await g.page.reload();
  await waitShown(g.page);
  await reachPlay(g.page);
  now = await read();
  check(now.int.Stage === 4 && now.float.Score === 12345 && now.int.Power === 2, 'lost in the reload: ' + JSON.stringify(now));
  check(!g.log.some((l) => l.includes('cannot be used')), 'a saved value was refused');
  await g.context.close();
});

test('sound starts with a tap and stops while the page is hidden, with the game', async (b, origin) => {
  const g = await openGame(b, origin);
  await reachPlay(g.page);
  const state = () => g.page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state).join());
  const all = (want) => g.page.waitForFunction((w) => Object.values(AL.contexts).every((c) => c.audioCtx.state === w),
                                               want, { timeout: 5000 })
    .catch(async () => { throw new Error(`sound is ${await state()}, not ${want}`); });
  // Sound as a browser starts it before any tap: suspended. (The tools driving
  // this browser count as a tap of their own, so suspend it here.)
  await g.page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
  check(await state() === 'suspended', 'no sound device: ' + await state());
  await g.page.touchscreen.tap(100, 500);
  await all('running');
  // The music streams through OpenAL's queue of small buffers on Web Audio.
  await g.page.waitForFunction(() => Object.values(AL.contexts).some((c) => Object.values(c.sources).some(
    (src) => src.state === 0x1012 /* AL_PLAYING */ && src.bufQueue.length > 1)), null, { timeout: 10000 })
    .catch(() => { throw new Error('no music plays'); });
  // The page is hidden (another tab, the phone locked): the browser sends no
  // more animation frames, so the sound must stop without waiting for one.
  await g.page.evaluate(() => {
    const real = window.requestAnimationFrame;
    window.heldFrames = [];
    window.requestAnimationFrame = (f) => real((t) => (document.hidden ? window.heldFrames.push(f) : f(t)));
  });
  await g.page.waitForTimeout(100);  // the frame already asked for goes through the holder too
  const hide = (hidden) => g.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
    if (!h) window.heldFrames.splice(0).forEach((f) => window.requestAnimationFrame(f));
  }, hidden);
  await hide(true);
  await all('suspended');
  await g.page.touchscreen.tap(100, 500);  // a tap on a hidden page does not bring the sound back
  await g.page.waitForTimeout(300);
  check(await state() === 'suspended', 'sound goes on while hidden: ' + await state());
  const a = await shot(g.page, 'hidden-1');
  await g.page.waitForTimeout(500);
  const b2 = await shot(g.page, 'hidden-2');
  check(a.rgba.equals(b2.rgba), 'the game moved on while hidden');
  await hide(false);
  await all('running');
  await g.page.waitForTimeout(500);
  const c = await shot(g.page, 'shown-again');
  check(!c.rgba.equals(b2.rgba), 'the game did not go on when shown again');
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// The pause menu's panel, placed by the play scene's data; its buttons are a
// bright blue that the play field never shows in that much.
const gameScene = JSON.parse(readFileSync(join(here, '..', '..', 'resources', 'scenes', 'game.json'), 'utf8'));
const PAUSE_PANEL = findObject(gameScene.objects, 'PausePanel');
const buttonBlue = ([r, g, b]) => b > 200 && r < 110 && g > 90;
async function pauseMenuShown(page) {
  const img = await shot(page, 'pause-menu');
  const v = await playView(page);
  const w = 440 / 540 * v.w, h = 360 / 960 * v.h;
  const x = v.x + v.w * (0.5 + PAUSE_PANEL[0] / 540) - w / 2, y = v.y + v.h * (0.5 - PAUSE_PANEL[1] / 960) - h / 2;
  const rect = { x: Math.round(x), y: Math.round(y), w: Math.round(w), h: Math.round(h) };
  return count(img, rect, buttonBlue) / (rect.w * rect.h) > 0.04;
}

test('Esc and the browser back are the game\'s back key, and the back leaves the page only once the game is over', async (b, origin) => {
  const g = await openGame(b, origin);
  await reachPlay(g.page);
  await g.page.evaluate(() => { window.stayed = true; });
  const url = g.page.url();
  check(!(await pauseMenuShown(g.page)), 'a pause menu before any back key');
  // In play the back key opens the pause menu, and closes it again.
  await g.page.keyboard.press('Escape');
  await g.page.waitForTimeout(400);
  check(await pauseMenuShown(g.page), 'Esc did not open the pause menu');
  await g.page.keyboard.press('Escape');
  await g.page.waitForTimeout(400);
  check(!(await pauseMenuShown(g.page)), 'Esc did not close the pause menu');
  await g.page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await g.page.waitForTimeout(400);
  check(await pauseMenuShown(g.page), "the browser's back did not open the pause menu");
  let where = await g.page.evaluate(() => ({ stayed: window.stayed === true, url: location.href }));
  check(where.stayed && where.url === url, 'the back gesture left the game: ' + JSON.stringify(where));
  // At the title (where a load starts) the back key quits the game...
  await g.page.goto(origin + '/');
  await waitShown(g.page);
  await g.page.evaluate(() => { window.stayed = true; });
  await g.page.waitForTimeout(500);
  await g.page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await g.page.waitForFunction(() => document.getElementById('loading').dataset.failed, null, { timeout: 5000 })
    .catch(() => { throw new Error('the back key at the title did not end the game'); });
  const ended = await g.page.evaluate(() => document.getElementById('status').textContent);
  check(/thanks for playing/i.test(ended), 'the page does not say the game ended: ' + ended);
  // ...and the next back leaves the page, as a browser's back does.
  await g.page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await g.page.waitForTimeout(400);
  where = await g.page.evaluate(() => ({ stayed: window.stayed === true, url: location.href })).catch(() => ({ left: true }));
  check(where.left || !where.stayed || where.url !== origin + '/', 'the back after the end stays on the page: ' + JSON.stringify(where));
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// A node of the play scene on a screenshot: its rectangle in screenshot pixels.
function nodeOnShot(view, name) {
  const n = findNode(gameScene.objects, name);
  check(n, `the play scene has no ${name}`);
  const w = n.rect[0] / 540 * view.w, h = n.rect[1] / 960 * view.h;
  const x = view.x + view.w * (0.5 + n.pos[0] / 540) - w / 2, y = view.y + view.h * (0.5 - n.pos[1] / 960) - h / 2;
  return { x: Math.round(x), y: Math.round(y), w: Math.round(w), h: Math.round(h) };
}
const tapNode = (page, name) => tapCanvas(page, findObject(gameScene.objects, name));
// A lit toggle is green all over (its dark rim too), which neither an unlit
// one nor the play field under the menus is.
const toggleGreen = ([r, g, b]) => g > r + 15 && g > b + 8;
const toggleLit = (img, view, name) => {
  const r = nodeOnShot(view, name);
  return count(img, r, toggleGreen) / (r.w * r.h) > 0.3;
};
// Which of a setting's two toggles (ON, OFF) is lit; null when not one of
// them is (the settings are not on screen).
const SETTINGS = { music: 'BGM', sound: 'Sound', vibration: 'Vibration' };
function settingShown(img, view, setting) {
  const on = toggleLit(img, view, `Toggle${SETTINGS[setting]}On`), off = toggleLit(img, view, `Toggle${SETTINGS[setting]}Off`);
  return on && !off ? 'on' : off && !on ? 'off' : null;
}
async function settingsShown(page, name) {
  const img = await shot(page, name), view = await playView(page);
  return Object.fromEntries(Object.keys(SETTINGS).map((k) => [k, settingShown(img, view, k)]));
}
const saved = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('starveil.save') ?? '{"int": {}}').int);
const settle = (page) => page.waitForTimeout(400);

// From play to the settings by taps: the HUD's pause button, then SETTINGS.
async function openSettings(page, tag) {
  await tapNode(page, 'PauseButton');
  await settle(page);
  check(await pauseMenuShown(page), `${tag}: the pause button did not open the pause menu`);
  await tapNode(page, 'PauseConfigButton');
  await settle(page);
  return settingsShown(page, `${tag}-settings`);
}

test('the pause button and SETTINGS open their menus by taps, and a setting kept by OK outlives a reload', async (b, origin) => {
  const g = await openGame(b, origin);
  await reachPlay(g.page);
  check(Object.values(await settingsShown(g.page, 'settings-none')).every((v) => v === null), 'settings on screen in play');
  await tapNode(g.page, 'PauseButton');
  await settle(g.page);
  check(await pauseMenuShown(g.page), 'the pause button did not open the pause menu');
  // The pause button stops the game under its menu.
  const still1 = await shot(g.page, 'paused-1');
  await g.page.waitForTimeout(500);
  const still2 = await shot(g.page, 'paused-2');
  check(still1.rgba.equals(still2.rgba), 'the game goes on under the pause menu');
  await tapNode(g.page, 'PauseConfigButton');
  await settle(g.page);
  let shown = await settingsShown(g.page, 'settings-open');
  check(JSON.stringify(shown) === '{"music":"on","sound":"on","vibration":"on"}', 'the settings show ' + JSON.stringify(shown));
  await tapNode(g.page, 'ToggleSoundOff');
  await settle(g.page);
  shown = await settingsShown(g.page, 'settings-sound-off');
  check(shown.sound === 'off' && shown.music === 'on' && shown.vibration === 'on', 'the sound toggle shows ' + JSON.stringify(shown));
  check((await saved(g.page)).Sound === 1, 'the setting was saved before OK');
  await tapNode(g.page, 'ConfigOKButton');
  await settle(g.page);
  check(await pauseMenuShown(g.page), 'OK did not lead back to the pause menu');
  check((await saved(g.page)).Sound === 0, 'OK did not save the setting: ' + JSON.stringify(await saved(g.page)));
  await g.page.reload();
  await waitShown(g.page);
  await reachPlay(g.page);
  check((await saved(g.page)).Sound === 0, 'the saved setting was lost in the reload: ' + JSON.stringify(await saved(g.page)));
  shown = await openSettings(g.page, 'reloaded');
  check(JSON.stringify(shown) === '{"music":"on","sound":"off","vibration":"on"}', 'after the reload the settings show ' + JSON.stringify(shown));
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

test('a setting changed but left by the pause button is not kept over a reload', async (b, origin) => {
  const g = await openGame(b, origin);
  await reachPlay(g.page);
  let shown = await openSettings(g.page, 'unkept');
  check(shown.vibration === 'on', 'the settings show ' + JSON.stringify(shown));
  await tapNode(g.page, 'ToggleVibrationOff');
  await settle(g.page);
  shown = await settingsShown(g.page, 'unkept-vibration-off');
  check(shown.vibration === 'off', 'the vibration toggle shows ' + JSON.stringify(shown));
  // The pause button (above the menus' veil) closes the settings and the game goes on.
  await tapNode(g.page, 'PauseButton');
  await settle(g.page);
  shown = await settingsShown(g.page, 'unkept-closed');
  check(Object.values(shown).every((v) => v === null) && !(await pauseMenuShown(g.page)),
        'the pause button did not close the settings: ' + JSON.stringify(shown));
  const a = await shot(g.page, 'unkept-playing-1');
  await g.page.waitForTimeout(300);
  check(!a.rgba.equals((await shot(g.page, 'unkept-playing-2')).rgba), 'the game did not go on');
  check((await saved(g.page)).Vib === 1, 'the setting left by the pause button was saved');
  await g.page.reload();
  await waitShown(g.page);
  await reachPlay(g.page);
  shown = await openSettings(g.page, 'unkept-reloaded');
  check(JSON.stringify(shown) === '{"music":"on","sound":"on","vibration":"on"}', 'after the reload the settings show ' + JSON.stringify(shown));
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

test('the canvas is sharp on a high-DPI phone, keeps clear of the notch and follows a rotation', async (b, origin) => {
  const g = await openGame(b, origin, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const cdp = await g.context.newCDPSession(g.page);
  const insets = (top, right, bottom, left) => cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top, right, bottom, left } });
  await insets(47, 0, 34, 0);  // a notch above, the home bar below
  await reachPlay(g.page);
  const size = () => g.page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, left: r.left, top: r.top, cssW: r.width, cssH: r.height, ratio: devicePixelRatio };
  });
  let s = await size();
  check(s.ratio === 3 && s.w === Math.round(s.cssW * 3) && s.h === Math.round(s.cssH * 3), 'canvas pixels: ' + JSON.stringify(s));
  check(s.top === 47 && s.cssH === 844 - 47 - 34, 'the canvas reaches under the notch or the home bar: ' + JSON.stringify(s));
  let img = await shot(g.page, 'portrait-notch');
  check(count(img, { x: 0, y: 0, w: img.width, h: 47 * 3 }, lit) === 0, 'something is drawn under the notch');
  check(count(img, { x: 0, y: img.height - 34 * 3, w: img.width, h: 34 * 3 }, lit) === 0, 'something is drawn under the home bar');
  // Turned on its side: the notch is at the left now.
  await insets(0, 0, 21, 47);
  await g.page.setViewportSize({ width: 844, height: 390 });
  await g.page.waitForTimeout(400);
  s = await size();
  check(s.left === 47 && s.cssW === 844 - 47 && s.cssH === 390 - 21 && s.w === Math.round(s.cssW * 3) &&
        s.h === Math.round(s.cssH * 3), 'not laid out again: ' + JSON.stringify(s));
  img = await shot(g.page, 'landscape');
  const view = await playView(g.page);
  check(view.x > 100 * 3, 'no bars beside the play view');
  check(count(img, { x: 0, y: 0, w: view.x - 2, h: img.height }, lit) === 0, 'the bar left of the view is not black');
  check(count(img, view, lit) > view.w * view.h * 0.5, 'the play view is not drawn in landscape');
  check(shipCount(img, view, 0, -3.5) > SOLID_SHIP, 'no ship in landscape');
  await g.context.close();
});

test('a WebGL context the browser takes away and gives back is drawn on again', async (b, origin) => {
  const g = await openGame(b, origin);
  await reachPlay(g.page);
  await g.page.evaluate(() => {
    window.loser = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.loser.loseContext();
  });
  await g.page.waitForTimeout(300);
  await g.page.evaluate(() => window.loser.restoreContext());
  await g.page.waitForTimeout(500);
  const img = await shot(g.page, 'context-restored');
  const view = await playView(g.page);
  check(count(img, view, lit) > view.w * view.h * 0.5, 'the backdrop is not drawn again');
  check(shipCount(img, view, 0, -3.5) > SOLID_SHIP, 'the ship is not drawn again');
  check(g.log.some((l) => l.includes('context was lost')) && g.log.some((l) => l.includes('context is back')),
        'the log does not tell of the loss and the return');
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

test('after the first visit the game starts offline, from this version\'s cache only', async (b, origin) => {
  const g = await openGame(b, origin, PHONE, {
    before: () => caches.open('starveil-old').then((c) => c.put('old.txt', new Response('from an old version'))),
  });
  await waitOfflineReady(g.page);
  const caches1 = await g.page.evaluate(() => caches.keys());
  check(caches1.length === 1 && caches1[0].startsWith('starveil-') && caches1[0] !== 'starveil-old',
        'caches after the first visit: ' + caches1.join());
  const downloads = g.requests.filter((u) => /starveil\.(wasm|data|js)/.test(u)).length;
  check(downloads === 3, `the game's files were downloaded ${downloads} times for 3 files`);
  await g.context.setOffline(true);
  await g.page.reload();
  await waitShown(g.page);
  await reachPlay(g.page);
  const img = await shot(g.page, 'offline');
  check(shipCount(img, await playView(g.page), 0, -3.5) > SOLID_SHIP, 'the game does not show offline');
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// The automatic player in the page: the same player as the desktop's, through
// the same shared frame, at the browser's own frame times.
const MiB = 1024 * 1024;
test('the automatic player plays a minute in the page by itself (?autoplay), in bounded memory', async (b, origin) => {
  const g = await openGame(b, origin, PHONE, { query: '?autoplay&seed=3' });
  await g.page.touchscreen.tap(5, 5);  // lets the sound start; the game itself takes no touch from the page now
  await g.page.waitForFunction(() => Module.svScene === 'GameScene', null, { timeout: 15000 })
    .catch(() => { throw new Error('the automatic player did not tap its way into play'); });
  const memory = () => g.page.evaluate(() => ({
    wasm: wasmMemory.buffer.byteLength, inUse: Module._sv_heap_in_use(), js: performance.memory?.usedJSHeapSize ?? 0 }));
  let most = { wasm: 0, inUse: 0, js: 0 }, awayFromStart = 0, pictures = new Set();
  const until = Date.now() + 60000;
  for (let n = 0; Date.now() < until; ++n) {
    await g.page.waitForTimeout(2000);
    const m = await memory();
    for (const k of Object.keys(most)) most[k] = Math.max(most[k], m[k]);
    // A generous bound, twice what the game is meant to keep to: it must not grow and grow.
    check(m.wasm <= 64 * MiB && m.inUse <= 32 * MiB, 'the game\'s memory keeps growing: ' + JSON.stringify(m));
    if (n % 5 === 0) {
      const img = await shot(g.page, `autoplay-${n}`);
      pictures.add(createHash('sha1').update(img.rgba).digest('hex'));
      if (shipCount(img, await playView(g.page), 0, -3.5) < SOLID_SHIP / 4) ++awayFromStart;
    }
  }
  check(awayFromStart > 0, 'the ship never left its start: nothing steers it');
  check(pictures.size > 1, 'the picture never changed');
  const sound = await g.page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state).join());
  check(sound === 'running', 'the sound does not run: ' + sound);
  check(g.log.filter((l) => l.includes('cannot start')).length === 0, 'the automatic player did not start');
  console.log(`      most memory: wasm ${(most.wasm / MiB).toFixed(1)} MiB, malloc ${(most.inUse / MiB).toFixed(1)} MiB, ` +
              `JS heap ${(most.js / MiB).toFixed(1)} MiB`);
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// The page's timed run (?report: frames of 1/60 s, as the headless game
// runs them) of a seeded automatic game ends exactly as the headless one:
// the same report, its state hash, score and stage included.
test('a seeded automatic game in the page ends with the headless game\'s report (?autoplay&seed=7&seconds=20&report)', async (b, origin) => {
  check(existsSync(headlessGame), `no headless game at ${headlessGame}: build it (make build-game) or pass --headless PATH`);
  const data = mkdtempSync(join(tmpdir(), 'starveil-web-test-'));
  let headless;
  try {
    const out = execFileSync(headlessGame, ['--headless', '--autoplay', '--seed', '7', '--seconds', '20', '--report',
                                            '--store', join(data, 'save.json')],
                             { encoding: 'utf8', env: { ...process.env, XDG_DATA_HOME: data } });
    headless = JSON.parse(out.trim().split('\n').at(-1));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
  const g = await openGame(b, origin, PHONE, { query: '?autoplay&seed=7&seconds=20&report' });
  const line = await (await g.page.waitForFunction(() => Module.svReport, null, { timeout: 120000 })).jsonValue();
  await shot(g.page, 'report-run-end');
  const page = JSON.parse(line);
  check(g.log.includes(line), 'the report is not on the console');
  check(page.scene === 'GameScene' && page.score > 0, 'the game did not get into play: ' + line);
  const differ = Object.keys({ ...headless, ...page }).filter((k) => JSON.stringify(page[k]) !== JSON.stringify(headless[k]));
  check(differ.length === 0, 'the page and the headless game part ways: ' +
        differ.map((k) => `${k}: ${JSON.stringify(page[k])} in the page, ${JSON.stringify(headless[k])} headless`).join('; '));
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// Committed replays (tests/replays/replays.txt), served beside the site for
// these checks only (never part of the site), played in the page with
// ?replay=...&report: each ends exactly as the headless game's --replay and
// as its committed NAME.report, field for field, and leaves the player's
// saved data in the browser as it was.
const replays = join(here, '..', 'replays');
const replayNames = readFileSync(join(replays, 'replays.txt'), 'utf8').split('\n')
  .map((l) => l.trim().split(/\s+/)[0]).filter((n) => n && !n.startsWith('#'));
const testFiles = {};
for (const n of replayNames) testFiles[`/test-replays/${n}.replay`] = readFileSync(join(replays, `${n}.replay`));
// Damaged: cut in the middle of a line, as a download that stopped.
const whole = readFileSync(join(replays, 'boss_beams.replay'));
testFiles['/test-replays/cut.replay'] = whole.subarray(0, Math.floor(whole.length / 2));
// Sound, but not this game's: another seed, with the checksum made again, so
// it parts from its recording at its first checkpoint.
function withSeed(text, seed) {
  const body = text.replace(/^seed \d+$/m, `seed ${seed}`);
  const cut = body.lastIndexOf(' ') + 1;  // the checksum, the end line's last item, covers all before it
  let h = 0xcbf29ce484222325n;
  for (const c of Buffer.from(body.slice(0, cut))) h = ((h ^ BigInt(c)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return Buffer.from(body.slice(0, cut) + h.toString(16).padStart(16, '0') + '\n');
}
testFiles['/test-replays/other_seed.replay'] = withSeed(whole.toString('utf8'), 8);

function headlessReplay(file) {
  const data = mkdtempSync(join(tmpdir(), 'starveil-web-test-'));
  try {
    const out = execFileSync(headlessGame, ['--headless', '--replay', file, '--report'],
                             { encoding: 'utf8', env: { ...process.env, XDG_DATA_HOME: data } });
    return JSON.parse(out.trim().split('\n').at(-1));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}
function sameReport(page, other, whose) {
  const differ = Object.keys({ ...other, ...page }).filter((k) => JSON.stringify(page[k]) !== JSON.stringify(other[k]));
  check(differ.length === 0, `the page and ${whose} part ways: ` +
        differ.map((k) => `${k}: ${JSON.stringify(page[k])} in the page, ${JSON.stringify(other[k])} ${whose}`).join('; '));
}
// The player's own progress in this browser, which no replay may touch.
const playerSave = JSON.stringify({ version: 1, int: { Stage: 2, Power: 1 }, float: { Score: 4321 } });
const storage = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));

for (const name of replayNames) {
  test(`the committed replay ${name} ends in the page as headless (?replay=...&report)`, async (b, origin) => {
    check(existsSync(headlessGame), `no headless game at ${headlessGame}: build it (make build-game) or pass --headless PATH`);
    const headless = headlessReplay(join(replays, `${name}.replay`));
    const committed = JSON.parse(readFileSync(join(replays, `${name}.report`), 'utf8'));
    const g = await openGame(b, origin, PHONE, {
      before: `localStorage.setItem('starveil.save', ${JSON.stringify(playerSave)})`,
      query: `?replay=test-replays/${name}.replay&report`,
    });
    const before = await storage(g.page);
    const line = await (await g.page.waitForFunction(() => Module.svReport, null, { timeout: 120000 })).jsonValue();
    await shot(g.page, `replay-${name}-end`);
    const page = JSON.parse(line);
    sameReport(page, headless, 'the headless game');
    sameReport(page, committed, `${name}.report`);
    check(g.log.some((l) => l.endsWith(`played all ${page.frames} frames as recorded`)),
          'the page does not say the replay played as recorded');
    const after = await storage(g.page);
    check(JSON.stringify(after) === JSON.stringify(before) && after['starveil.save'] === playerSave,
          'the replay wrote into the browser\'s storage: ' + JSON.stringify(after));
    check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
    await g.context.close();
  });
}

test('a replay that goes another way in the page stops where it parts and says so', async (b, origin) => {
  const g = await openGame(b, origin, PHONE, { query: '?replay=test-replays/other_seed.replay&report' });
  const report = JSON.parse(await (await g.page.waitForFunction(() => Module.svReport, null, { timeout: 60000 })).jsonValue());
  check(report.frames === 60, `stopped after ${report.frames} frames, not at the first checkpoint`);
  const told = g.log.filter((l) => l.includes('went another way than recorded by frame 60'));
  check(told.length === 1, `${told.length} log lines about it`);
  const onPage = await g.page.evaluate(() => document.getElementById('notice').textContent);
  check(onPage.includes('went another way'), 'the page does not say so: ' + JSON.stringify(onPage));
  check(g.errors.length === 0, 'console errors: ' + g.errors.join(' | '));
  await g.context.close();
});

// A replay the game does not play: one line in the log (and on the page, for
// one it tried), and the game plays as usual, from the player's own progress.
const unplayed = [
  { what: 'damaged (cut in the middle)', replay: 'test-replays/cut.replay', says: 'Replay not played: test-replays/cut.replay: line ', page: true },
  { what: 'missing from the site', replay: 'test-replays/none.replay', says: 'Replay not played: test-replays/none.replay: the site answered 404', page: true },
  { what: 'named by an address of another site', replay: '//elsewhere.example/boss.replay', says: 'names a replay the game does not fetch', page: false },
];
for (const u of unplayed) {
  test(`a replay ${u.what} costs one log line and the game plays as usual`, async (b, origin) => {
    const g = await openGame(b, origin, PHONE, { query: '?replay=' + encodeURIComponent(u.replay) });
    const lines = g.log.filter((l) => l.includes(u.says));
    check(lines.length === 1, `${lines.length} log lines about it: ` + g.log.filter((l) => l.includes('eplay')).join(' | '));
    check(g.log.every((l) => !l.includes('played all')), 'a replay played after all');
    const onPage = await g.page.evaluate(() => document.getElementById('notice').textContent);
    check(u.page ? onPage.includes(u.says) : onPage === '', 'the page says: ' + JSON.stringify(onPage));
    await reachPlay(g.page);
    check(g.requests.every((r) => r.startsWith(origin + '/') || r.startsWith('data:') || r.startsWith('blob:')),
          'requests outside the site: ' + g.requests.join(', '));
    // (The browser itself reports the missing file's 404 as an error.)
    const errors = g.errors.filter((e) => !(u.what.startsWith('missing') && e.includes('404')));
    check(errors.length === 0, 'console errors: ' + errors.join(' | '));
    await g.context.close();
  });
}

// --- running them -----------------------------------------------------------

const { server, origin } = await serve(site, testFiles);
const browser = await launch();
let failed = 0;
const started = Date.now();
for (const c of checks) {
  if (only && !c.name.includes(only)) continue;
  const t = Date.now();
  try {
    await c.run(browser, origin);
    console.log(`ok    ${c.name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${c.name}\n      ${String(e.message || e).split('\n').join('\n      ')}`);
  }
}
await browser.close();
server.close();
console.log(`${failed ? failed + ' failed' : 'all passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s; screenshots in ${shots}`);
process.exit(failed ? 1 : 0);
