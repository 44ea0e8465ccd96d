// The offline copy of the game: every file of one build in a cache named after that build.
// tools/web writes the build's name and its files in place of the two markers below, so a new
// build is a new service worker: it fetches its files afresh, takes over once they are all in,
// and deletes the caches of the builds before it. The page's address may carry a query
// (?scene=Arcade); the cached page answers it all the same.
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "tapfall-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // Asked again of the server, which answers "not modified" for what the page has just
      // downloaded and sends what a new build changed.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((n) => n.startsWith("tapfall-") && n !== CACHE).map((n) => caches.delete(n)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)),
  );
});
