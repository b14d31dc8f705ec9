// Deploying the page over a returning user's installed version, in every browser: a deploy
// caught half way leaves the user on the version they have, the complete deploy installs
// and takes over once the page's tab has been left, and the kill switch (sw-kill.js
// uploaded as sw.js) brings a user stuck on a version back to the server's files in one
// visit, on hosts that let the browser keep the files in its HTTP cache. Two releases,
// copies of the site as built, each with a script that marks the page with its release and
// a worker written for its files by the build's own render.py; the second also has a
// changed page. The test server's folder starts as the first and gets the second's files
// as a host would.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    copyFileSync,
    cpSync,
    mkdirSync,
    mkdtempSync,
    readdirSync,
    readFileSync,
    rmSync,
    utimesSync,
    writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
    clickButton1,
    leaveTab,
    openPage,
    serveSite,
    setFields,
    siteFolder,
    waitForModule,
    withPage,
    workerActivated,
    writeWorker,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// The kill switch, kept beside the host's _headers, out of the site.
const killSwitch = fileURLToPath(new URL('../hosting/sw-kill.js', import.meta.url));

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Every file of a release, sw.js last, as docs/web.md says to upload them.
const uploadOrder = (folder) =>
    readdirSync(folder).sort((a, b) => (a === 'sw.js') - (b === 'sw.js'));

// The served folder (at /app/), the two releases, and a page outside the app's scope (at
// /probe/) from which a test watches the origin's worker and caches with no tab of the app
// open. `upload(names)` copies those files of the new release into the served folder.
function releases() {
    const root = mkdtempSync(join(tmpdir(), 'vessmar-deploy-'));
    const [served, next, probe] = ['served', 'next', 'probe'].map((name) => join(root, name));
    const edit = (folder, file, change) =>
        writeFileSync(join(folder, file), change(readFileSync(join(folder, file), 'utf8')));
    // Each release's script marks the page with its name once it has run.
    for (const [folder, name] of [
        [served, 'first'],
        [next, 'next'],
    ]) {
        cpSync(siteFolder, folder, { recursive: true });
        edit(
            folder,
            'main.js',
            (text) => `${text}\ndocument.documentElement.dataset.release = '${name}';\n`,
        );
    }
    edit(next, 'index.html', (text) => text.replace('Vemtra 2022', 'Vemtra 2099'));
    for (const folder of [served, next]) writeWorker(folder);
    mkdirSync(probe);
    // Its icon its own file: the host's policy allows no other.
    writeFileSync(
        join(probe, 'index.html'),
        '<!doctype html><link rel="icon" href="icon.svg"><title>probe</title>',
    );
    copyFileSync(join(siteFolder, 'icon.svg'), join(probe, 'icon.svg'));
    const [nextVersion] = readFileSync(join(next, 'sw.js'), 'utf8').match(/vessmar-[0-9a-f]{16}/);
    return {
        served,
        next,
        nextVersion,
        folders: { '/app/': served, '/probe/': probe },
        upload(names) {
            for (const name of names) copyFileSync(join(next, name), join(served, name));
        },
        remove: () => rmSync(root, { recursive: true, force: true }),
    };
}

// Which release the page shows: the copyright line of its page and the mark of its script,
// once the script has run (WebKit's driver may answer before).
async function shown(page) {
    await page.waitForFunction(() => document.documentElement.dataset.release !== undefined, {
        polling: 50,
    });
    return page.evaluate(() => ({
        label11: document.getElementById('Label11').textContent,
        script: document.documentElement.dataset.release,
        controlled: navigator.serviceWorker.controller !== null,
    }));
}
const first = { label11: 'Vemtra 2022', script: 'first', controlled: true };
const next = { label11: 'Vemtra 2099', script: 'next', controlled: true };

// Asks the browser to look for a new worker now (as it does at every visit) and waits for
// the outcome: 'installed' (waiting to take over), 'redundant' (the install failed), or
// 'none' (no new worker: the same script, or none on the server).
const checkForUpdate = (page) =>
    page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        let found = null;
        registration.addEventListener('updatefound', () => (found = registration.installing), {
            once: true,
        });
        await registration.update().catch(() => {});
        const worker = found ?? registration.installing;
        if (worker === null) return registration.waiting === null ? 'none' : 'installed';
        while (worker.state === 'parsed' || worker.state === 'installing') {
            await new Promise((done) =>
                worker.addEventListener('statechange', done, { once: true }),
            );
        }
        return worker.state;
    });

// The answer to 13 över 3 once the module is ready: the release works.
async function answers(page) {
    await waitForModule(page);
    await setFields(page, '13', '3');
    return (await clickButton1(page)).label5;
}

// Polls `condition` in the page until it holds, across the page's own reloads.
async function waitInPage(page, condition, ...args) {
    const end = Date.now() + 30000;
    for (;;) {
        try {
            if (await page.evaluate(condition, ...args)) return;
        } catch {
            // between two documents
        }
        if (Date.now() > end) throw new Error(`not reached in 30 s: ${condition}`);
        await sleep(100);
    }
}

await describeEachBrowser('deploys', { site: false }, (suite) => {
    it('stays on its version through a half deploy, and takes the full one once its tab is left', async () => {
        const release = releases();
        const site = await serveSite(release.folders);
        const app = new URL('/app/', site.url).href;
        const probe = new URL('/probe/', site.url).href;
        // What the visit's tab reports once it is left (Firefox: its fetches cut short as
        // it closes) no user sees: its problems are checked up to then.
        let left = false;
        try {
            await withPage(suite.browser, app, { expected: () => left }, async (visit) => {
                const { page, context } = visit;
                const [firstCache] = await workerActivated(page);

                // Deploys stopped half way: the new worker alone, then with the new page but
                // the old script. Each visit shows the installed version, the new worker's
                // install fails, and the installed version's cache is all there is.
                for (const uploaded of [['sw.js'], ['sw.js', 'index.html']]) {
                    release.upload(uploaded);
                    for (const visit of [1, 2]) {
                        await page.goto(app, { waitUntil: 'load' });
                        assert.deepEqual(await shown(page), first, `${uploaded}, visit ${visit}`);
                        assert.equal(
                            await checkForUpdate(page),
                            'redundant',
                            `${uploaded}, visit ${visit}`,
                        );
                        assert.deepEqual(await page.evaluate(() => caches.keys()), [firstCache]);
                    }
                    assert.equal(await answers(page), '286', `${uploaded}`);
                }

                // The deploy completed. This visit still shows the installed version; the new
                // one installs and waits while the tab is open, through a reload too.
                release.upload(uploadOrder(release.next));
                await page.goto(app, { waitUntil: 'load' });
                assert.deepEqual(await shown(page), first);
                assert.equal(await checkForUpdate(page), 'installed');
                await page.reload({ waitUntil: 'load' });
                assert.deepEqual(await shown(page), first, 'after a reload');
                assert.equal(await answers(page), '286');

                // The tab is closed: the new version takes over, its cache alone is left, and
                // the next visit runs it, offline too. A tab outside the app's scope watches.
                const nextCache = `${release.nextVersion} ${app}`;
                const watcher = await openPage(suite.browser, probe, { context });
                visit.assertNoProblems();
                left = true;
                await leaveTab(page);
                await watcher.page.waitForFunction(
                    async (scope, name) => {
                        const registration = await navigator.serviceWorker.getRegistration(scope);
                        return (
                            registration.active?.state === 'activated' &&
                            registration.waiting === null &&
                            (await caches.keys()).join() === name
                        );
                    },
                    { polling: 100 },
                    app,
                    nextCache,
                );
                const again = await openPage(suite.browser, app, { context });
                assert.deepEqual(await shown(again.page), next);
                await site.stop();
                await again.page.reload({ waitUntil: 'load' });
                assert.deepEqual(await shown(again.page), next, 'offline');
                assert.equal(await answers(again.page), '286');
                for (const opened of [watcher, again]) opened.assertNoProblems();
                await again.close();
                await watcher.close();
            });
        } finally {
            await site.stop();
            release.remove();
        }
    });

    // The kill switch on hosts that let the browser keep the site's files in its HTTP
    // cache: the withdrawn version's files are there, under the names the new page asks for.
    const cachingHosts = [
        // _headers' no-cache for the page and the worker, every other file kept a year.
        [
            'a long max-age',
            {
                headers: (path) =>
                    /\/(index\.html|sw\.js)?$/.test(path)
                        ? {}
                        : { 'cache-control': 'public, max-age=31536000' },
            },
        ],
        // A plain static server: no Cache-Control, each file's time and no ETag; the first
        // release's files a month old, which a browser may keep for a tenth of that.
        ['only Last-Modified', { cacheControl: null, lastModified: true }],
    ];
    for (const [host, hosting] of cachingHosts) {
        it(`recovers a user stuck on a version in one visit with the kill switch (${host})`, () =>
            killSwitchRecovers(hosting));
    }
    async function killSwitchRecovers(hosting) {
        const release = releases();
        const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);
        for (const name of readdirSync(release.served)) {
            utimesSync(join(release.served, name), monthAgo, monthAgo);
        }
        const site = await serveSite(release.folders, hosting);
        const app = new URL('/app/', site.url).href;
        try {
            await withPage(suite.browser, app, async ({ page: firstTab, context }) => {
                await workerActivated(firstTab);
                // The user comes back later, in another tab: the first visit's tab, which
                // the host's files came to uncontrolled, is gone with what its process held
                // (Chromium's memory cache gave that tab's reload its first main.js). Not in
                // WebKit, whose driver gives a second window without the Cache API.
                let page = firstTab;
                if (suite.kind !== 'webkit') {
                    page = (await openPage(suite.browser, app, { context })).page;
                    await leaveTab(firstTab);
                }
                // A copy of the site under another path of the origin keeps its cache.
                const otherCache = `vessmar-${'0'.repeat(16)} ${new URL('/other/', site.url).href}`;
                await page.evaluate(async (name) => {
                    await (await caches.open(name)).put('/other/', new Response('other copy'));
                }, otherCache);

                // The new release on the host, and no sw.js: the installed version stays.
                release.upload(uploadOrder(release.next).filter((name) => name !== 'sw.js'));
                rmSync(join(release.served, 'sw.js'));
                await page.goto(app, { waitUntil: 'load' });
                assert.deepEqual(await shown(page), first, 'stuck');
                assert.equal(await checkForUpdate(page), 'none');

                // The kill switch as sw.js (it is not in the site; it is kept beside
                // _headers); one visit, which the user makes with a stale page: the worker
                // found at that visit clears the copy's caches, refreshes the HTTP cache,
                // unregisters itself and reloads the tab from the server.
                copyFileSync(killSwitch, join(release.served, 'sw.js'));
                const killAt = site.requests.length;
                // The kill switch may reload the tab before the visit's page has loaded.
                await page.goto(app, { waitUntil: 'load' }).catch(() => null);
                await waitInPage(
                    page,
                    () =>
                        document.documentElement.dataset.release === 'next' &&
                        navigator.serviceWorker.controller === null,
                );
                // The reloaded page registers sw.js again, the kill switch, which finds no tab
                // that an old version served and goes away too: the page is not reloaded again.
                await page.evaluate(() => (window.recovered = true));
                const workerFetches = () =>
                    site.requests.slice(killAt).filter((path) => path === '/app/sw.js').length;
                for (const end = Date.now() + 30000; ; await sleep(100)) {
                    const left = await page.evaluate(
                        async () => (await navigator.serviceWorker.getRegistrations()).length,
                    );
                    if (left === 0 && workerFetches() >= 2) break;
                    assert.ok(
                        Date.now() < end,
                        `the kill switch still registered after 30 s (${left})`,
                    );
                }
                // The page asked for twice: the kill switch's refresh and the tab's reload.
                const killRequests = site.requests.slice(killAt);
                assert.ok(
                    killRequests.filter((path) => path === '/app/').length <= 2,
                    killRequests.join(),
                );
                assert.equal(await page.evaluate(() => window.recovered), true, 'no second reload');
                assert.deepEqual(await page.evaluate(() => caches.keys()), [otherCache]);
                assert.deepEqual(await shown(page), { ...next, controlled: false });
                assert.equal(await answers(page), '286');

                // The next release's own worker, uploaded last, installs at the next visit again.
                release.upload(['sw.js']);
                await page.goto(app, { waitUntil: 'load' });
                const names = await workerActivated(page);
                assert.deepEqual(
                    names.sort(),
                    [`${release.nextVersion} ${app}`, otherCache].sort(),
                );
            });
        } finally {
            await site.stop();
            release.remove();
        }
    }
});
