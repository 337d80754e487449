// The page's service worker: it keeps this version's files (the page, the game under names that carry their
// hash, the manifest and the icons) so that a later visit starts without the network. The game's services
// (the remote configuration, the internet check, the report collector) are not kept: they go to the network
// as they are, and the game falls back on its own (the remote configuration it cached, reports waiting in
// its outboxes). A new version of the page comes with a new worker, which keeps the new files and drops the
// old ones; the visit after it uses them.
'use strict';

const CACHE = 'barbershop-@BARBER_VERSION@';
const FILES = [@BARBER_FILES@];
const kept = (name) => new URL(name, self.registration.scope).href;

self.addEventListener('install', (event) => {
  // The files come from the browser's HTTP cache when the visit has just downloaded them.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(kept))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith('barbershop-') && n !== CACHE)
                                                        .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  // The page's own address, with any query, is the page.
  const wanted = url.href === self.registration.scope ? kept('index.html') : url.href;
  if (!FILES.some((name) => kept(name) === wanted)) return;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(wanted))
                        .then((hit) => hit || fetch(request)));
});
