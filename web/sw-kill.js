// The kill switch, for a release that must be withdrawn from the browsers that keep it:
// uploaded to the host as sw.js (in place of the site's own worker, every other file left
// as it is), it is what a returning user's browser finds at its next update check, on the
// first visit after the upload. It then
//   - takes over at once (skipWaiting), unlike a new version of the site: the version it
//     replaces is the one that must not keep running;
//   - deletes every cache of this copy of the site (its registration's scope; the caches
//     of copies under other paths of the origin stay);
//   - unregisters itself, so that no worker is left between the page and the server;
//   - reloads the tabs the old version was serving, from the server: the user sees the
//     files now on the host in that same visit.
// It has no fetch handler: until it is gone every request goes to the network.
// A page that no worker served (a first visit) is not reloaded: its files came from the
// server already, and reloading it would register this script again, and again.
// See docs/web.md, "Deploying and rolling back".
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
            await Promise.all(names.filter((_, i) => own[i]).map((name) => caches.delete(name)));
            await self.registration.unregister();
            // With the registration gone, these navigations go to the server.
            await Promise.all(
                served.map((client) => client.navigate(client.url).catch(() => null)),
            );
        })(),
    );
});
