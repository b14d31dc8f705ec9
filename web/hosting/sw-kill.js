// The kill switch, for a release that must be withdrawn from the browsers that keep it:
// uploaded to the host as sw.js (in place of the site's own worker, every other file left
// as it is), it is what a returning user's browser finds at its next update check, on the
// first visit after the upload. It then
//   - takes over at once (skipWaiting), unlike a new version of the site: the version it
//     replaces is the one that must not keep running;
//   - deletes every cache of this copy of the site (its registration's scope; the caches
//     of copies under other paths of the origin stay);
//   - fetches again, from the server and past the browser's HTTP cache (cache: 'reload'),
//     every address the old version kept and the tabs' own, so that the HTTP cache holds
//     the server's files now: a host may let the browser keep a file for long (a long
//     max-age) or send only its time (Last-Modified, which lets a browser keep it for a
//     tenth of its age), and the reloaded tabs would otherwise run the withdrawn files
//     from that cache under the new page. Files named after their contents need none of
//     this (a new file has a new name), and take no harm from it;
//   - unregisters itself, so that no worker is left between the page and the server;
//   - reloads the tabs the old version was serving, from the server: the user sees the
//     files now on the host in that same visit.
// It has no fetch handler: until it is gone every request goes to the network.
// A page that no worker served (a first visit) is not reloaded: its files came from the
// server already, and reloading it would register this script again, and again.
// It is not part of the site (any page of the origin could register it over the app): it
// is kept beside _headers, and uploaded only when needed. See docs/web.md, "Deploying and
// rolling back".
const scope = self.registration.scope;

// Whether the cache `name` is one of this copy's: "vessmar-" and the version, then this
// scope; or a version's from before the scope was part of the name ("vessmar-" and 16 hex
// digits) holding this scope's page.
async function isOwn(name) {
    const blank = name.indexOf(' ');
    if (blank >= 0) return name.startsWith('vessmar-') && name.slice(blank + 1) === scope;
    if (!/^vessmar-[0-9a-f]{16}$/.test(name)) return false;
    return (await (await caches.open(name)).match(scope)) !== undefined;
}

// Fetches each address of this scope from the server, past the HTTP cache, which then holds
// the answer; the body is read whole, or a browser may not keep it. A file the host no
// longer has is left as it is.
async function refresh(urls) {
    const addresses = new Set(
        urls.map((url) => url.split('#')[0]).filter((url) => url.startsWith(scope)),
    );
    await Promise.all(
        [...addresses].map(async (url) => {
            try {
                const response = await fetch(url, { cache: 'reload', credentials: 'same-origin' });
                await response.arrayBuffer();
            } catch {
                // the network; the reload below goes to it anyway
            }
        }),
    );
}

self.addEventListener('install', (event) => {
    event.waitUntil(self.skipWaiting());
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        (async () => {
            // The tabs the old version controlled are this worker's now that it is active.
            const served = await self.clients.matchAll({ type: 'window' });
            const names = await caches.keys();
            const own = await Promise.all(names.map(isOwn));
            const ownNames = names.filter((_, i) => own[i]);
            const kept = await Promise.all(
                ownNames.map(async (name) => (await caches.open(name)).keys()),
            );
            await refresh([
                ...served.map((client) => client.url),
                ...kept.flat().map((request) => request.url),
            ]);
            await Promise.all(ownNames.map((name) => caches.delete(name)));
            await self.registration.unregister();
            // With the registration gone, these navigations go to the server.
            await Promise.all(
                served.map((client) => client.navigate(client.url).catch(() => null)),
            );
        })(),
    );
});
