// The browser game measured as a player meets it, in headless Chromium
// (the system's, SwiftShader WebGL) on a 540 x 960 phone page served from
// 127.0.0.1:
//
//   first frame  performance.now() when the game's first frame is drawn
//                (Module.svFirstFrame, the clock starting at the navigation),
//                each run a first visit in a fresh profile;
//   download     every request of a first visit until the game runs and is
//                kept for offline play, as sent and gzip -9 compressed;
//   frames       a minute of the automatic player (?autoplay) with music on:
//                the time between animation frames (one game frame each);
//   memory       through that minute, every second: the WebAssembly memory
//                (its buffer's byteLength: it only grows), the top of the
//                heap malloc has taken, the bytes allocated, and the page's
//                JS heap (performance.memory, precise).
//
//   node tests/bench/browser_bench.mjs [SITE_DIR] [--runs N] [--seconds S] [--seed N]
import { gzipSync } from 'node:zlib';
import { PHONE, launch, openGame, serve, siteFromArgs, waitOfflineReady } from '../web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args.splice(i, 2)[1]) : fallback;
};
const runs = option('--runs', 5), seconds = option('--seconds', 60), seed = option('--seed', 3);
const { site } = siteFromArgs(args);
const { server, served, origin } = await serve(site);
const browser = await launch(['--enable-precise-memory-info']);
const version = await browser.version();
const MiB = 1024 * 1024;
const stats = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { min: s[0], median: at(0.5), p99: at(0.99), max: s.at(-1), n: s.length };
};

// First visits: the first frame, and what the first of them downloaded.
const firstFrames = [];
let download = null;
for (let r = 0; r < runs; ++r) {
  served.length = 0;
  const g = await openGame(browser, origin);
  firstFrames.push(await g.page.evaluate(() => Module.svFirstFrame));
  if (r === 0) {
    await waitOfflineReady(g.page);
    await g.page.waitForTimeout(1000);  // anything still on its way (icons)
    download = served.map((s) => ({ url: s.url, raw: s.bytes.length, gz: gzipSync(s.bytes, { level: 9 }).length }));
  }
  await g.context.close();
}

// A minute of the automatic player, music on.
const g = await openGame(browser, origin, PHONE, { query: `?autoplay&seed=${seed}` });
await g.page.touchscreen.tap(5, 5);  // sound starts with a tap; the game takes none from the page now
await g.page.waitForFunction(() => Module.svScene === 'GameScene', null, { timeout: 20000 });
await g.page.waitForFunction(() => Object.values(AL.contexts).some((c) => c.audioCtx.state === 'running' &&
  Object.values(c.sources).some((src) => src.state === 0x1012 /* AL_PLAYING */ && src.bufQueue.length > 1)),
  null, { timeout: 15000 }).catch(() => { throw new Error('no music plays'); });
const minute = await g.page.evaluate((ms) => new Promise((done) => {
  const times = [], memory = [];
  const sample = () => memory.push({
    wasm: wasmMemory.buffer.byteLength, top: Module._sv_heap_top(), inUse: Module._sv_heap_in_use(),
    js: performance.memory ? performance.memory.usedJSHeapSize : 0, jsTotal: performance.memory ? performance.memory.totalJSHeapSize : 0,
  });
  sample();
  const timer = setInterval(sample, 1000);
  const step = (t) => {
    times.push(t);
    if (t - times[0] < ms) requestAnimationFrame(step);
    else {
      clearInterval(timer);
      sample();
      done({ times, memory, scene: Module.svScene });
    }
  };
  requestAnimationFrame(step);
}), seconds * 1000);
const errors = g.errors.slice();
await g.context.close();
await browser.close();
server.close();

const f = (n, d = 1) => n.toFixed(d);
const kb = (n) => (n / 1024).toFixed(1);
console.log(`Browser: ${version} headless, SwiftShader WebGL, 540 x 960, files from 127.0.0.1`);
const ff = stats(firstFrames);
console.log(`\n| First frame after the navigation (${ff.n} first visits) | min | median | max |\n|---|---:|---:|---:|`);
console.log(`| performance.now() at the first drawn frame, ms | ${f(ff.min, 0)} | ${f(ff.median, 0)} | ${f(ff.max, 0)} |`);

let raw = 0, gz = 0;
console.log('\n| First visit: request | Raw KB | gzip -9 KB |\n|---|---:|---:|');
for (const d of download) {
  raw += d.raw;
  gz += d.gz;
  console.log(`| ${d.url.replace(/\?v=\w+/, '?v=…')} | ${kb(d.raw)} | ${kb(d.gz)} |`);
}
console.log(`| **all ${download.length} requests** | **${kb(raw)}** | **${kb(gz)}** |`);

const gaps = minute.times.slice(1).map((t, i) => t - minute.times[i]);
const span = (minute.times.at(-1) - minute.times[0]) / 1000;
const ft = stats(gaps);
console.log(`\n| ${seconds} s of ?autoplay&seed=${seed} with music | |\n|---|---:|`);
console.log(`| frames | ${gaps.length} in ${f(span, 2)} s: ${f(gaps.length / span)} per second |`);
console.log(`| frame time min / median / p99 / max, ms | ${f(ft.min)} / ${f(ft.median)} / ${f(ft.p99)} / ${f(ft.max)} |`);
console.log(`| frames over 20 ms / over 33.4 ms | ${gaps.filter((x) => x > 20).length} / ${gaps.filter((x) => x > 33.4).length} |`);
console.log(`| scene at the end | ${minute.scene} |`);
const most = (k) => Math.max(...minute.memory.map((m) => m[k]));
const first = minute.memory[0], last = minute.memory.at(-1);
console.log(`\n| Memory through the run (${minute.memory.length} samples) | at the start | at the end | most |\n|---|---:|---:|---:|`);
for (const [k, what] of [['wasm', 'WebAssembly memory, MiB'], ['top', 'heap top (static data, stack, malloc), MiB'],
                         ['inUse', 'allocated by malloc, MiB'], ['js', 'JS heap used, MiB'], ['jsTotal', 'JS heap total, MiB']])
  console.log(`| ${what} | ${f(first[k] / MiB, 2)} | ${f(last[k] / MiB, 2)} | ${f(most(k) / MiB, 2)} |`);
if (errors.length) console.log('\nConsole errors: ' + errors.join(' | '));
console.log(`\nWebAssembly memory goal 32 MiB: ${most('wasm') <= 32 * MiB ? 'met' : 'NOT met'} (most ${f(most('wasm') / MiB, 1)} MiB).`);
