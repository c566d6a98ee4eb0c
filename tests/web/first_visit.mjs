// A first visit to the site, measured: every request the page and its
// service worker make until the game runs and is kept for offline play (as
// the server sent it, and as a host compressing with gzip -9 would send
// it), how soon the game shows, and its frames over the first seconds (while
// its sound is made, a slice per frame) and later on.
//
//   node tests/web/first_visit.mjs [SITE_DIR]
import { gzipSync } from 'node:zlib';
import { launch, openGame, serve, siteFromArgs, waitOfflineReady } from './harness.mjs';

const { site } = siteFromArgs(process.argv.slice(2));
const { server, served, origin } = await serve(site);
const browser = await launch();
const started = Date.now();
const g = await openGame(browser, origin);
const shownMs = Date.now() - started;
// Animation frames (each is one game frame) over three seconds.
const frames = () => g.page.evaluate(() => new Promise((done) => {
  const times = [];
  const step = (t) => {
    times.push(t);
    if (t - times[0] < 3000) requestAnimationFrame(step);
    else done(times);
  };
  requestAnimationFrame(step);
}));
const early = await frames();  // from the first frame on: the sound is being made
await waitOfflineReady(g.page);
const later = await frames();
await g.page.waitForTimeout(1000);  // anything still on its way (icons)
const version = await g.page.evaluate(() => navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0]);
await browser.close();
server.close();

let raw = 0, gz = 0;
const kb = (n) => (n / 1024).toFixed(1);
console.log('| Request | Raw KB | gzip -9 KB |\n|---|---:|---:|');
for (const r of served) {
  const z = gzipSync(r.bytes, { level: 9 }).length;
  raw += r.bytes.length;
  gz += z;
  console.log(`| ${r.url.replace(/\?v=\w+/, '?v=…')} | ${kb(r.bytes.length)} | ${kb(z)} |`);
}
console.log(`| **all ${served.length} requests** | **${kb(raw)}** | **${kb(gz)}** |`);
console.log(`\nBrowser: ${version} headless, SwiftShader WebGL, 540 x 960`);
console.log(`Game shown ${shownMs} ms after the navigation began (files from 127.0.0.1)`);
for (const [what, times] of [['the first 3 s', early], ['3 s later on', later]]) {
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  console.log(`Frames in ${what}: ${gaps.length} in ${((times.at(-1) - times[0]) / 1000).toFixed(2)} s, ` +
              `median ${gaps[gaps.length >> 1].toFixed(1)} ms, longest ${gaps.at(-1).toFixed(1)} ms`);
}
for (const line of g.log.filter((l) => l.startsWith('Audio:'))) console.log(line);
