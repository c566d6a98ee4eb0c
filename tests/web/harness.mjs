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

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves root on a free port of 127.0.0.1; `served` lists every file sent, with its bytes.
export function serve(root) {
  const served = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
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

export function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium will not run as root otherwise
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

export const PHONE = { viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true };

// One page of the game in a fresh browser profile. `before` (a script) runs
// in the first page of the profile before anything of the page's own, to
// set up its storage; a reload does not run it again.
export async function openGame(browser, origin, contextOptions = PHONE, { before } = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const log = [], errors = [], requests = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    log.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  context.on('request', (r) => requests.push(r.url()));
  if (before) {
    await context.addInitScript(`if (!sessionStorage.getItem('starveil.test.seeded')) {
      sessionStorage.setItem('starveil.test.seeded', '1');
      ${before}
    }`);
  }
  await page.goto(origin + '/');
  await waitShown(page);
  return { context, page, log, errors, requests };
}

// The loading screen has gone and the game says which scene it plays.
export async function waitShown(page) {
  await page.waitForFunction(() => document.getElementById('loading').classList.contains('gone') && window.Module &&
                             Module.svScene, null, { timeout: 30000 });
}

export async function shot(page, folder, name) {
  const png = await page.screenshot();
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, name + '.png'), png);
  return decodePng(png);
}
