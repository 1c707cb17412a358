// The service worker: the game's files kept for offline play. What the title needs is kept at
// its install (a visit that reached the title plays offline after), the sounds as the page
// fetches them. The build writes the release's version and its file lists below.
//
// Two caches: the release's own, for the few files whose names stay from release to release
// (the page, the manifest, the icons), and one pool of the files named by their contents (the
// code and the sounds: a name never changes its contents), which the page fills as it fetches
// them, so nothing is downloaded twice. A new release (a new version here) installs in the
// background and takes over, deleting the old cache and what of the pool it no longer names,
// once no page of the old one is open; a running game never mixes files of two releases.
'use strict';
var CACHE = 'fangorama-@VERSION@';
var POOL = 'fangorama-files';
var TITLE_FILES = [@TITLE_FILES@];
var FILES = [@FILES@];

function contentNamed(url) {
  return /\.[0-9a-f]{16}\.[a-z0-9]+$/.test(url);
}

function absolute(file) {
  return new URL(file, self.registration.scope).href;
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all([caches.open(CACHE), caches.open(POOL)]).then(function (opened) {
    var cache = opened[0], pool = opened[1];
    return Promise.all(TITLE_FILES.map(function (file) {
      // Each file as the server has it now, never an older copy kept by the browser.
      if (!contentNamed(file)) return cache.add(new Request(file, { cache: 'no-cache' }));
      // The page keeps what it fetched in the pool: only a file missing there is fetched.
      return pool.match(absolute(file)).then(function (hit) { return hit || pool.add(file); });
    }));
  }));
});

self.addEventListener('activate', function (event) {
  var named = {};
  FILES.forEach(function (file) { named[absolute(file)] = true; });
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('fangorama-') === 0 && k !== CACHE && k !== POOL;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () {
    return caches.open(POOL);
  }).then(function (pool) {
    return pool.keys().then(function (requests) {
      return Promise.all(requests.filter(function (r) { return !named[r.url]; })
        .map(function (r) { return pool.delete(r); }));
    });
  }).then(function () { return self.clients.claim(); }));
});

// The release's files come from its caches (the query string, such as ?seed=, does not matter);
// anything else, and a sound not kept yet, goes to the network.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true });
  }).then(function (hit) {
    return hit || caches.open(POOL).then(function (pool) { return pool.match(event.request, { ignoreSearch: true }); });
  }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});
