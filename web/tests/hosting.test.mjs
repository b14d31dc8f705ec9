// The page as scripts/run.sh --web serves it (web/hosting/serve.py) in every engine: the
// host's headers, framing refused, the page's policy and Trusted Types, the home screen icon.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    clickButton1,
    serveAsRunSh,
    setFields,
    siteFolder,
    waitForModule,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

await describeEachBrowser('hosting', (suite) => {
    const { kind } = suite;

    it('served by scripts/run.sh --web: sends the host headers and refuses to be framed', async () => {
        // Whether the page, framed by itself, is reached in its frame.
        const framesItself = (page) =>
            page.evaluate(async () => {
                const frame = document.createElement('iframe');
                // Framed under the page's active worker, as on every visit after the
                // first: the frame's navigation then goes through the worker, every time.
                await navigator.serviceWorker.ready;
                frame.src = location.href;
                const loaded = new Promise((done) => {
                    frame.addEventListener('load', done, { once: true });
                    setTimeout(done, 5000);
                });
                document.body.append(frame);
                await loaded;
                let reached;
                try {
                    reached = frame.contentDocument?.getElementById('Button1') != null;
                } catch {
                    reached = false; // an error page of another origin
                }
                frame.remove();
                return reached;
            });
        // Without the headers (the tests' server) the page can be framed: the check works.
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            assert.equal(await framesItself(page), true, 'framed without the headers');
        });

        // WebKit's driver reports no console: its copy of main.js carries the probe.
        const hosted = await serveAsRunSh(siteFolder, { probe: kind === 'webkit' });
        // Nothing but the refused frame and the refused plain address is reported.
        // Firefox reports the refused frame of a navigation its worker answered (from the
        // cache, with the host's headers) only as the worker's "unexpected error" without
        // an address; the check that the frame was not reached follows.
        const refusals = (problem) =>
            /frame-ancestors|require-trusted-types-for|'TrustedScriptURL'/i.test(problem) ||
            (kind === 'firefox' &&
                /Failed to load ‘’\. A ServiceWorker intercepted the request/.test(problem));
        try {
            await withPage(suite.browser, hosted.url, { expected: refusals }, async ({ page }) => {
                const sent = await page.evaluate(async () => {
                    const headers = async (file) =>
                        Object.fromEntries((await fetch(file, { cache: 'no-store' })).headers);
                    return {
                        page: await headers('./'),
                        worker: await headers('sw.js'),
                        module: await headers('vessmar.wasm'),
                        meta: document.querySelector('meta[http-equiv="Content-Security-Policy"]')
                            .content,
                    };
                });
                // The page's window its own, its files its own, no address sent elsewhere,
                // and no feature of the browser but writing to the clipboard.
                for (const [file, headers] of Object.entries(sent).slice(0, 3)) {
                    assert.equal(headers['cross-origin-opener-policy'], 'same-origin', file);
                    assert.equal(headers['cross-origin-resource-policy'], 'same-origin', file);
                    assert.equal(headers['referrer-policy'], 'no-referrer', file);
                    const features = headers['permissions-policy'].split(', ');
                    for (const feature of [
                        'camera',
                        'microphone',
                        'geolocation',
                        'payment',
                        'usb',
                    ]) {
                        assert.ok(features.includes(`${feature}=()`), `${file}: ${feature}`);
                    }
                    assert.deepEqual(
                        features.filter((feature) => !feature.endsWith('=()')),
                        ['clipboard-write=(self)'],
                        file,
                    );
                }
                assert.match(
                    sent.meta,
                    /; require-trusted-types-for 'script'; trusted-types vessmar$/,
                );
                // Chromium says which features it knows and which the page has: every one
                // the header names is known to it (but web-share, which it has on other
                // systems than Linux), and none but writing to the clipboard allowed.
                if (kind === 'chromium') {
                    const policy = await page.evaluate(() => ({
                        known: document.featurePolicy.features(),
                        allowed: document.featurePolicy.allowedFeatures(),
                    }));
                    const named = sent.page['permissions-policy']
                        .split(', ')
                        .map((f) => f.split('=')[0]);
                    assert.deepEqual(
                        named.filter((f) => !policy.known.includes(f)),
                        ['web-share'],
                    );
                    assert.deepEqual(
                        policy.allowed.filter((f) => named.includes(f)),
                        ['clipboard-write'],
                    );
                }
                // The policy of the page's <meta>, and framing refused.
                assert.equal(
                    sent.page['content-security-policy'],
                    `${sent.meta}; frame-ancestors 'none'`,
                );
                for (const [file, headers] of Object.entries(sent).slice(0, 3)) {
                    assert.equal(headers['x-content-type-options'], 'nosniff', file);
                }
                assert.equal(sent.page['cache-control'], 'no-cache');
                assert.equal(sent.worker['cache-control'], 'no-cache');
                assert.equal(sent.module['content-type'], 'application/wasm');
                assert.equal(await framesItself(page), false, 'framing refused');
                // The page works under the header's policy.
                await waitForModule(page);
                await setFields(page, '13', '3');
                assert.equal((await clickButton1(page)).label5, '286');
                // The icon iOS puts on the home screen: 180 px square.
                const icon = await page.evaluate(async () => {
                    const image = new Image();
                    image.src = document.querySelector('link[rel="apple-touch-icon"]').href;
                    await image.decode();
                    return [image.naturalWidth, image.naturalHeight];
                });
                assert.deepEqual(icon, [180, 180]);
                // The worker registered through the page's Trusted Types policy; a browser
                // with Trusted Types refuses a plain text for a script's address.
                const trusted = await page.evaluate(async () => {
                    const registration = await navigator.serviceWorker.ready;
                    let plain = 'no Trusted Types';
                    if (window.trustedTypes) {
                        try {
                            document.createElement('script').src = 'main.js';
                            plain = 'taken';
                        } catch {
                            plain = 'refused';
                        }
                    }
                    return { worker: new URL(registration.active.scriptURL).pathname, plain };
                });
                assert.equal(trusted.worker, '/sw.js');
                assert.notEqual(trusted.plain, 'taken');
                if (kind === 'chromium') assert.equal(trusted.plain, 'refused');
            });
        } finally {
            await hosted.stop();
        }
    });
});
