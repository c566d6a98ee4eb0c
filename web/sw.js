// Keeps the game for playing offline. Each version of the site has a cache
// of its own; when a new version has everything it needs, the old caches go.
"use strict";
const CACHE = "@CACHE@";
const PREFIX = "starveil-";
// Filled in when the site is laid out: every file a visit needs.
const FILES = /*FILES*/[]/*END*/;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page may have kept the big files already; fetch only the rest.
    for (const url of FILES) {
      if (await cache.match(url)) continue;
      const response = await fetch(new Request(url, {cache: "reload"}));
      if (!response.ok) throw new Error(url + ": " + response.status);
      await cache.put(url, response);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, {ignoreVary: true}) ||
                (request.mode === "navigate" ? await cache.match("./") : undefined);
    return hit || fetch(request);
  })());
});
