// The page's service worker. It keeps the page and the program of one build in a cache of that
// build, filled on the first visit, so that the game loads and plays again without a network;
// and it serves every file with the headers that make the page cross-origin isolated, for hosts
// that cannot send them (the program's threads share memory, which a browser allows only then).
// The build's stamp below changes with any file of the page, so a new build is a new service
// worker: it fills a cache of its own and, once active, deletes the others.
'use strict';

const build = '@GLOAM_PAGE_STAMP@';
const pageFiles = [@GLOAM_PAGE_FILES@];
const cacheName = 'gloamfiend-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Past the browser's own cache: the files of this build, as the host now has them.
    await cache.addAll(pageFiles.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== cacheName) await caches.delete(name);
    }
  })());
  // The pages open now are this worker's too. Activation does not wait for that: Firefox at times
  // leaves claim() unsettled for as long as a page whose program threads run stays open (those
  // threads are workers that seldom come back to their event loops), and an activation held on it
  // holds every request to this worker, a reload without a network among them, until the browser
  // stops the worker a minute later and fails the request.
  self.clients.claim();
});

function isolated(response) {
  if (response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// The network first, so an update shows at once; without one, the cache of this build (a
// navigation is the page itself, whatever its address's query).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || (request.cache === 'only-if-cached' && request.mode !== 'same-origin')) return;
  event.respondWith((async () => {
    try {
      return isolated(await fetch(request));
    } catch (error) {
      const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
      const cached = await caches.match(key, { cacheName, ignoreSearch: true });
      if (!cached) throw error;
      return isolated(cached);
    }
  })());
});
