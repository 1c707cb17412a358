// The service worker: the game's files kept in a cache of this release, so that after one visit
// the game loads and plays with no network. The build writes the release's version and its file
// list below. A new release (a new version here) is fetched whole in the background and takes
// over, deleting the old cache, once no page of the old one is open; a running game never mixes
// files of two releases.
'use strict';
var CACHE = 'fangorama-@VERSION@';
var FILES = [@FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Each file as the server has it now (checked with the server, never an older copy kept by
    // the browser's HTTP cache).
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('fangorama-') === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The release's files come from its cache (the query string, such as ?seed=, does not matter);
// anything else goes to the network.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true });
  }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});
