// What a first visit to the site downloads: every request the page and its
// service worker make until the game runs and is kept for offline play, as
// the server sent it (raw) and as a host compressing with gzip -9 would.
//
//   node tests/web/first_visit_size.mjs [SITE_DIR]
import { gzipSync } from 'node:zlib';
import { launch, openGame, serve, siteFromArgs } from './harness.mjs';

const { site } = siteFromArgs(process.argv.slice(2));
const { server, served, origin } = await serve(site);
const browser = await launch();
const g = await openGame(browser, origin);
await g.page.waitForFunction(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return r && r.active && r.active.state === 'activated';
}, null, { timeout: 30000 });
await g.page.waitForTimeout(1000);  // anything still on its way (icons)
await browser.close();
server.close();

let raw = 0, gz = 0;
const kb = (n) => (n / 1024).toFixed(1).padStart(7);
console.log('| Request | Raw KB | gzip -9 KB |\n|---|---:|---:|');
for (const r of served) {
  const z = gzipSync(r.bytes, { level: 9 }).length;
  raw += r.bytes.length;
  gz += z;
  console.log(`| ${r.url} | ${kb(r.bytes.length)} | ${kb(z)} |`);
}
console.log(`| **${served.length} requests** | **${kb(raw)}** | **${kb(gz)}** |`);
