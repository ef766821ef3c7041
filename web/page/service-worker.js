'use strict';
// Keeps the page's own files, so that it opens offline after its first
// visit. Every file of one build is kept together, under that build's name:
// a page is never put together from two builds. Nothing is asked of any
// other origin.
const build = 'BUILD';   // the build writes the name of its files' contents here
const files = ['FILES'];  // and the list of the page's files here
const cacheName = `landscape-${build}`;

// Fetched past the browser's HTTP cache, which could still hold an earlier
// build's files under their names.
self.addEventListener('install', (event) => {
  const requests = ['./', ...files].map((name) => new Request(name, { cache: 'reload' }));
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('landscape-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept file when there is one (a link's answers and a query do not
// change which file), the network otherwise.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
