// The game offline: the whole site is kept at install and answered from the cache; each build
// has its own cache (the stamp below changes with the build), and the old one goes when the new
// one takes over. Every answer carries the cross-origin isolation headers the game's threads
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
  if (!response || response.status === 0 || response.type === 'opaque') {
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
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(request))
    .then(isolated));
});
