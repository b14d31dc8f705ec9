// The page's files and its service worker in every engine: the module fetched as the page
// paints, the page offline after a first visit, the page's own addresses answered with the
// page and others left to the server, and two copies on one origin each updated apart.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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

// A cache name of the service worker: its version, then the registration's scope.
const cacheScope = (name) => name.slice(name.indexOf(' ') + 1);

await describeEachBrowser('offline and updates', (suite) => {
    const { kind } = suite;

    it('fetches the module with its glue as it paints, and opens offline after the first visit', async () => {
        const ownSite = await serveSite(siteFolder);
        await withPage(suite.browser, ownSite.url, async ({ page }) => {
            await waitForModule(page);
            const { fetches, painted } = await page.evaluate(() => ({
                fetches: performance
                    .getEntriesByType('resource')
                    .filter((entry) => /\/vessmar\.(js|wasm)$/.test(entry.name))
                    .map((entry) => ({
                        file: entry.name.slice(entry.name.lastIndexOf('/') + 1),
                        initiator: entry.initiatorType,
                        start: entry.startTime,
                        transferred: entry.transferSize,
                    })),
                painted: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
            }));
            // One download each: the glue and the module take the preloaded responses (the
            // module's is the preload's, not a fetch of the glue's own). WebKit also lists
            // the preload's use, as an entry that transferred nothing.
            const downloads = fetches.filter(({ transferred }) => transferred > 0);
            // WebKit (2.50) does not always give the glue's fetch the module's preloaded
            // response and then downloads the module again; the glue's preload it takes.
            const once =
                kind === 'webkit'
                    ? downloads.filter(({ initiator }) => initiator === 'link')
                    : downloads;
            assert.deepEqual(once.map(({ file }) => file).sort(), ['vessmar.js', 'vessmar.wasm']);
            if (kind === 'webkit') {
                assert.deepEqual(
                    downloads.filter(({ file }) => file === 'vessmar.js').length,
                    1,
                    'the glue once',
                );
            }
            const wasm = downloads.find(({ file }) => file === 'vessmar.wasm');
            assert.equal(wasm.initiator, 'link');
            const reused = fetches.filter(({ transferred }) => transferred === 0);
            assert.ok(kind === 'webkit' || reused.length === 0, JSON.stringify(reused));
            // Both asked for before the first paint, not after main.js has run. WebKit starts
            // low-priority loads after its others (the page's script, at times the paint
            // too): there the preloads' own fetches above (initiator "link") are the check.
            assert.ok(painted !== undefined, 'painted');
            if (kind !== 'webkit') {
                for (const { file, start } of once)
                    assert.ok(start < painted, `${file} at ${start}, painted at ${painted}`);
            }
            // The worker does not claim the page that installed it; the next visit opens
            // from its cache.
            await workerActivated(page);
            const cached = await page.evaluate(async () => {
                const names = await caches.keys();
                const cache = await caches.open(names[0]);
                return { names, files: (await cache.keys()).length };
            });
            // Named with the version and the registration's scope, the site's root here.
            assert.deepEqual(cached.names.map(cacheScope), [ownSite.url]);
            assert.match(cached.names[0], /^vessmar-[0-9a-f]{16} /);
            await ownSite.stop();
            await page.reload({ waitUntil: 'load' });
            await waitForModule(page);
            await setFields(page, '13', '3');
            assert.equal((await clickButton1(page)).label5, '286');
        });
    });

    // Not in WebKit: after this test the WebKit adapter hands the next test a window in
    // which `caches` is not defined ("keeps two copies" then fails at its first look at
    // the caches), a fault of the adapter's window reuse that is not found yet.
    it(
        "answers only the page's own addresses with the page: a returning visitor reaches NOTICES.txt",
        { skip: kind === 'webkit' && 'the WebKit adapter reuses its window badly after it' },
        async () => {
            // The release puts the notices beside the page, a file the worker does not keep.
            const folder = mkdtempSync(join(tmpdir(), 'vessmar-site-'));
            cpSync(siteFolder, folder, { recursive: true });
            writeFileSync(join(folder, 'NOTICES.txt'), 'The notices of the module.\n');
            const ownSite = await serveSite(folder);
            try {
                await withPage(suite.browser, ownSite.url, async ({ page, context }) => {
                    // An active worker takes every navigation that starts after it (it does not
                    // claim the tab that installed it).
                    await page.evaluate(async () => {
                        await navigator.serviceWorker.ready;
                    });
                    // Under the worker, in a tab of its own: the notices from the server, not the
                    // page. A text names no icon: the browser may ask for /favicon.ico, which the
                    // site does not have (404); nothing else is reported. The tab is closed before
                    // the server stops, so that a late request for the icon fails nowhere.
                    const notices = {
                        context,
                        expected: (problem) => /status of 404/.test(problem),
                    };
                    await withPage(
                        suite.browser,
                        `${ownSite.url}NOTICES.txt`,
                        notices,
                        async (tab) => {
                            const shown = await tab.page.evaluate(() => ({
                                text: document.body.textContent.trim().slice(0, 40),
                                page: document.getElementById('Button1') !== null,
                            }));
                            assert.deepEqual(shown, {
                                text: 'The notices of the module.',
                                page: false,
                            });
                        },
                    );
                    // Offline, the page's own addresses are the page.
                    await ownSite.stop();
                    await page.bringToFront(); // a tab behind gets no frames
                    for (const address of [
                        '',
                        'index.html',
                        'index.html?from=home',
                        '?from=home',
                    ]) {
                        await page.goto(`${ownSite.url}${address}`, { waitUntil: 'load' });
                        const opened = await page.evaluate(
                            () => document.getElementById('Button1') !== null,
                        );
                        assert.ok(opened, `the page at "${address}"`);
                    }
                });
            } finally {
                await ownSite.stop();
                rmSync(folder, { recursive: true, force: true });
            }
        },
    );

    it('keeps two copies on one origin apart, each updated under long max-age and offline', async () => {
        // /vessmar/ and /vessmar-beta/, each a build of its own, served with a year's
        // max-age: only the service worker's own checks can bring a new version.
        const folders = {};
        for (const path of ['/vessmar/', '/vessmar-beta/']) {
            folders[path] = mkdtempSync(join(tmpdir(), 'vessmar-site-'));
            cpSync(siteFolder, folders[path], { recursive: true });
        }
        const ownSite = await serveSite(folders, {
            cacheControl: 'public, max-age=31536000, immutable',
        });
        const scopes = Object.keys(folders).map((path) => new URL(path, ownSite.url).href);
        // The second copy opens in the first's context, and closes with it.
        try {
            await withPage(suite.browser, scopes[0], async (first) => {
                const copies = [];
                for (const scope of scopes) {
                    const opened =
                        copies.length === 0
                            ? first
                            : await openPage(suite.browser, scope, { context: first.context });
                    await workerActivated(opened.page);
                    copies.push({ ...opened, scope });
                }
                const cacheNames = async () =>
                    (await first.page.evaluate(() => caches.keys())).sort();
                const label11 = (page) => page.$eval('#Label11', (label) => label.textContent);

                // Caches in the names of versions that did not name the scope, one of each copy.
                const legacy = scopes.map((_, i) => `vessmar-${String(i).repeat(16)}`);
                await first.page.evaluate(
                    async (names, urls) => {
                        for (const [i, name] of names.entries()) {
                            await (await caches.open(name)).put(urls[i], new Response('earlier'));
                        }
                    },
                    legacy,
                    scopes,
                );
                const oldNames = await cacheNames();
                assert.equal(oldNames.length, 4);

                // Each copy in turn gets a new build; its update removes its own older caches only.
                // The new version installs at a visit and takes over once the copy's one tab is
                // closed; the other copy's tab, outside its scope, watches the origin's caches.
                const newNames = [];
                const closed = [];
                for (const [i, { page, scope }] of copies.entries()) {
                    await page.bringToFront();
                    const other = copies[1 - i].page;
                    const folder = Object.values(folders)[i];
                    const edit = (file, from, to) => {
                        const path = join(folder, file);
                        writeFileSync(path, readFileSync(path, 'utf8').replace(from, to));
                    };
                    edit('index.html', 'Vemtra 2022', `Vemtra 209${i}`);
                    writeWorker(folder);
                    const oldName = oldNames.find((name) => cacheScope(name) === scope);
                    const [newVersion] = readFileSync(join(folder, 'sw.js'), 'utf8').match(
                        /vessmar-[0-9a-f]{16}/,
                    );
                    const newName = `${newVersion} ${scope}`;
                    await page.reload({ waitUntil: 'load' });
                    await other.waitForFunction(
                        async (name) => (await caches.keys()).includes(name),
                        { polling: 100 },
                        newName,
                    );
                    await leaveTab(page);
                    await other.waitForFunction(
                        async (scope, name) => {
                            const registration =
                                await navigator.serviceWorker.getRegistration(scope);
                            return (
                                registration.active?.state === 'activated' &&
                                registration.waiting === null &&
                                !(await caches.keys()).includes(name)
                            );
                        },
                        { polling: 100 },
                        scope,
                        oldName,
                    );
                    newNames.push(newName);
                    const expected = [
                        ...newNames,
                        ...oldNames.filter((name) =>
                            scopes.slice(i + 1).includes(cacheScope(name)),
                        ),
                        ...legacy.slice(i + 1),
                    ];
                    const names = (await other.evaluate(() => caches.keys())).sort();
                    assert.deepEqual(names, expected.sort(), `after ${scope}`);
                    closed.push(copies[i]);
                    copies[i] = {
                        ...(await openPage(suite.browser, scope, { context: first.context })),
                        scope,
                    };
                    assert.equal(await label11(copies[i].page), `Vemtra 209${i}`, scope);
                }
                // Offline, each copy opens its new version and answers.
                await ownSite.stop();
                for (const [i, { page, scope }] of copies.entries()) {
                    await page.bringToFront(); // a tab behind gets no frames
                    await page.reload({ waitUntil: 'load' });
                    assert.equal(await label11(page), `Vemtra 209${i}`, scope);
                    await waitForModule(page);
                    await setFields(page, '13', '3');
                    assert.equal((await clickButton1(page)).label5, '286', scope);
                }
                for (const { assertNoProblems } of [...closed, ...copies]) assertNoProblems();
            });
        } finally {
            await ownSite.stop();
            for (const folder of Object.values(folders)) {
                rmSync(folder, { recursive: true, force: true });
            }
        }
    });
});
