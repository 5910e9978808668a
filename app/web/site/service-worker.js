// The game offline: the whole site is kept at install; while the network answers, the page gets
// the network's files (and the cache keeps them), else the cached ones. Network first: a page
// never mixes one build's script with another's wasm, which a cache-first worker does when a new
// build takes over in the middle of a load. Each build has its own cache (the stamp below changes
// with the build), and the old one goes when the new one takes over. Every answer carries the cross-origin isolation headers the game's threads
// need, so the game runs on hosts that cannot send them.
'use strict';
const CACHE = 'tessary-@BUILD@';
const SITE = ['./', 'index.html', 'tessary.js', 'tessary.wasm', 'tessary.data', 'tessary.worker.js',
              'manifest.webmanifest', 'icons/tessary-192.png', 'icons/tessary-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('tessary-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response) {
    return Response.error();  // offline, and not kept
  }
  if (response.status === 0 || response.type === 'opaque') {
    return response;
  }
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(fetch(request)
    .then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    })
    .catch(() => caches.open(CACHE).then((cache) => cache.match(request, {ignoreSearch: true})))
    .then(isolated));
});
