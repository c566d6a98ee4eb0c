// What the browser checks and measurements share: the built site served the
// way a plain static host would, the system's Chromium, a game page in a
// fresh profile with its console kept, and screenshots to look at.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// SITE_DIR (default build-web/site) and the screenshot folder from the command line.
export function siteFromArgs(args) {
  const i = args.indexOf('--shots');
  const shots = i >= 0 ? args.splice(i, 2)[1] : undefined;
  const site = resolve(args.find((a) => !a.startsWith('--')) ?? join(here, '..', '..', 'build-web', 'site'));
  if (!existsSync(join(site, 'index.html'))) {
    console.error(`No site in ${site}: build it first (make web).`);
    process.exit(2);
  }
  return { site, shots: resolve(shots ?? join(site, '..', 'web-test-shots')) };
}

const BLANK = '/__blank__.html';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves root on a free port of 127.0.0.1; `served` lists every file sent, with its bytes.
// `extra` maps paths ("/replays/x.replay") to more files, a test's own, served beside the site.
export function serve(root, extra = {}) {
  const served = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path === BLANK) {  // not the game's: a page of the site's origin for setting up its storage
      res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><link rel="icon" href="data:,">');
      return;
    }
    if (Object.hasOwn(extra, path)) {
      served.push({ url: req.url, file: path, bytes: extra[path] });
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-cache' }).end(extra[path]);
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const body = readFileSync(file);
    served.push({ url: req.url, file, bytes: body });
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(body);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () =>
    ok({ server, served, origin: `http://127.0.0.1:${server.address().port}` })));
}

function findChromium() {
  if (process.env.STARVEIL_CHROMIUM) return process.env.STARVEIL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* the next name */ }
  }
  throw new Error('no Chromium on PATH (install the chromium package, or set STARVEIL_CHROMIUM)');
}

export function launch(extraArgs = []) {
  const args = [...extraArgs, '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium will not run as root otherwise
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

export const PHONE = { viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true };

// One page of the game in a fresh browser profile. `before` (a function or
// script) runs first on a blank page of the site, to set up its storage;
// `init` (a script) runs in every page before the page's own scripts;
// `query` ("?autoplay&seed=3") is the game's command line.
export async function openGame(browser, origin, contextOptions = PHONE, { before, init, query = '' } = {}) {
  const context = await browser.newContext(contextOptions);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const log = [], errors = [], requests = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    log.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  context.on('request', (r) => requests.push(r.url()));
  if (before) {
    await page.goto(origin + BLANK);
    await page.evaluate(before);
  }
  await page.goto(origin + '/' + query);
  await waitShown(page);
  return { context, page, log, errors, requests };
}

// The loading screen has gone and the game says which scene it plays; or
// the page says why it could not start.
export async function waitShown(page) {
  const failed = await (await page.waitForFunction(() => {
    const loading = document.getElementById('loading');
    if (loading.dataset.failed) return loading.dataset.failed;
    return loading.classList.contains('gone') && window.Module && Module.svScene ? 'no' : false;
  }, null, { timeout: 30000 })).jsonValue();
  if (failed !== 'no') throw new Error('the game did not start: ' + failed);
}

// The service worker has taken the page over: this version is cached for offline play.
export async function waitOfflineReady(page, timeoutMs = 20000) {
  const ready = page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    const w = r.active;
    if (w.state !== 'activated')
      await new Promise((ok) => w.addEventListener('statechange', () => w.state === 'activated' && ok()));
    if (!navigator.serviceWorker.controller)
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
  });
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error('the service worker never took the page over')), timeoutMs); });
  try {
    await Promise.race([ready, late]);
  } finally {
    clearTimeout(timer);
  }
}

export async function shot(page, folder, name) {
  const png = await page.screenshot();
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, name + '.png'), png);
  return decodePng(png);
}
