// The offline worker: keeps every file of one build in a cache named after the build's
// content hash, answers from it first, and hands over to a newer build only when the page
// asks (after the player accepted the reload). The build fills in VERSION and FILES.
var VERSION = '__VERSION__';
var FILES = __FILES__;
var CACHE = 'kiv-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // The page itself is asked for afresh; the other files carry the version in their address.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: f === './' ? 'no-cache' : 'default' }); }));
  }).then(function () {
    // The first build takes over at once; a later one waits for the page's word.
    if (!self.registration.active) return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('kiv-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'skip-waiting') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var hit = page ? cache.match('./') : cache.match(request);
    return hit.then(function (r) {
      return r || fetch(request).catch(function () {
        return page ? cache.match('./') : Promise.reject(new Error('offline: ' + request.url));
      });
    });
  }));
});
