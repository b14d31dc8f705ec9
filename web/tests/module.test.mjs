// The calculation module in every engine: a press made before it is ready, its memory over
// many presses, and what the page shows when the module or its loader is missing, refused
// or cut short, when the browser lacks what the page needs, or when no script runs.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    artifactsFolder,
    drawAsOnTouchScreen,
    pressKey,
    readLayout,
    serveSite,
    settle,
    siteFolder,
    touchViewport,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// The program's texts (page.json).
const { texts } = readLayout();

// `text` as a regular expression that matches it alone.
const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

await describeEachBrowser('the module', (suite) => {
    const { kind } = suite;

    it('shows a press made before the module is ready as taken, and answers it then', async () => {
        // Label5's busy state, and whether the sign after it is drawn.
        const waiting = (page) =>
            page.evaluate(() => {
                const label = document.getElementById('Label5');
                const sign = getComputedStyle(label, '::after');
                return {
                    label5: label.textContent,
                    busy: label.getAttribute('aria-busy'),
                    sign: sign.content !== 'none' && sign.content !== 'normal',
                };
            });
        suite.site.holdWasm();
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            try {
                // The whole window is there without the module, and nothing waits.
                assert.deepEqual(await waiting(page), {
                    label5: 'vänta!',
                    busy: null,
                    sign: false,
                });
                await page.click('#Button1');
                assert.equal((await waiting(page)).busy, 'true', 'busy at once');
                await page.waitForFunction(
                    () =>
                        getComputedStyle(document.getElementById('Label5'), '::after').content !==
                        'none',
                    { polling: 50 },
                );
                assert.deepEqual(await waiting(page), {
                    label5: 'vänta!',
                    busy: 'true',
                    sign: true,
                });
                assert.equal(await page.evaluate(() => window.wasmMemory), undefined);
            } finally {
                suite.site.releaseWasm();
            }
            await page.waitForFunction(
                () => document.getElementById('Label5').textContent === '6724520',
            );
            assert.deepEqual(await waiting(page), { label5: '6724520', busy: null, sign: false });
        });
    });

    it('does not grow the module memory over 1,000 mixed presses', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            const sizes = await page.evaluate(async () => {
                const edit1 = document.getElementById('Edit1');
                const edit2 = document.getElementById('Edit2');
                const box = document.getElementById('Box');
                const mix = [
                    ['170', '85'],
                    ['13', '3'],
                    ['0', '-170'],
                    ['7', '8'],
                    ['171', '0'],
                    ['abc', '7'],
                    ['$7F', '0x7E'],
                    ['9'.repeat(5000), '1'],
                ];
                const round = async (i) => {
                    [edit1.value, edit2.value] = mix[i % mix.length];
                    document.getElementById('Button1').click();
                    await new Promise((done) => setTimeout(done, 0));
                    if (box.open) document.getElementById('BoxOk').click();
                    await new Promise((done) => setTimeout(done, 0));
                };
                const start = window.wasmMemory.buffer.byteLength;
                for (let i = 0; i < 1000; ++i) await round(i);
                return { start, end: window.wasmMemory.buffer.byteLength };
            });
            assert.equal(sizes.end, sizes.start);
        });
    });

    it('says at Label5 why it cannot calculate, and fetches the module again', async () => {
        // What Label5 shows, whether it and its retry button are in the viewport, and the
        // button's state.
        const failureShown = (page) =>
            page.evaluate(() => {
                const inView = (element) => {
                    const box = element?.getBoundingClientRect();
                    return (
                        box !== undefined &&
                        box.width > 0 &&
                        box.left >= 0 &&
                        box.top >= 0 &&
                        box.right <= innerWidth &&
                        box.bottom <= innerHeight
                    );
                };
                const retry = document.querySelector('#Label5 button');
                return {
                    text: document.getElementById('Label5').textContent,
                    inView: inView(document.getElementById('Label5')),
                    retry: retry === null ? null : inView(retry),
                    disabled: document.getElementById('Button1').disabled,
                };
            });
        const cut = (folder, file, change) => {
            const path = join(folder, file);
            writeFileSync(path, change(readFileSync(path)));
        };
        // The page's script with `statement` run first, as an older browser would be.
        const scriptAfter = (statement) => (folder) =>
            cut(folder, 'main.js', (text) => `${statement}\n${text}`);
        const loadFailed = new RegExp(
            `^${escaped(texts.loadFailed)} ${escaped(texts.retryCommand)}$`,
        );
        const tooOld = new RegExp(`^${escaped(texts.tooOld)}`);
        // A fault (the module missing or cut short, the policy without 'wasm-unsafe-eval', no
        // WebAssembly, no modal <dialog>), how to make it in a copy of the site, what Label5
        // says, and the viewport (a phone in landscape for one). Each is kept as a screenshot.
        const faults = [
            [
                'missing',
                (folder) => rmSync(join(folder, 'vessmar.wasm')),
                loadFailed,
                touchViewport(844, 390),
            ],
            [
                'cut-short',
                (folder) =>
                    cut(folder, 'vessmar.wasm', (bytes) => bytes.subarray(0, bytes.length >> 1)),
                loadFailed,
            ],
            // The module's loader missing, or cut short (a syntax error).
            ['loader-missing', (folder) => rmSync(join(folder, 'vessmar.js')), loadFailed],
            [
                'loader-broken',
                (folder) =>
                    cut(folder, 'vessmar.js', (bytes) => bytes.subarray(0, bytes.length >> 1)),
                loadFailed,
            ],
            [
                'refused-by-policy',
                (folder) =>
                    cut(folder, 'index.html', (text) => {
                        assert.ok(text.includes(" 'wasm-unsafe-eval'"));
                        return String(text).replace(" 'wasm-unsafe-eval'", '');
                    }),
                tooOld,
            ],
            ['no-webassembly', scriptAfter('delete globalThis.WebAssembly;'), tooOld],
            ['no-dialog', scriptAfter('delete HTMLDialogElement.prototype.showModal;'), tooOld],
        ];
        for (const [fault, make, message, viewport] of faults) {
            const folder = mkdtempSync(join(tmpdir(), 'vessmar-site-'));
            cpSync(siteFolder, folder, { recursive: true });
            make(folder);
            const ownSite = await serveSite(folder);
            // Every problem is the page's own file failing, none a request elsewhere.
            const ownFailure = (problem) => !problem.startsWith('request to another');
            try {
                await withPage(
                    suite.browser,
                    ownSite.url,
                    { expected: ownFailure, viewport },
                    async ({ page }) => {
                        if (viewport) await drawAsOnTouchScreen(suite.browser, page);
                        await page.waitForFunction(
                            () => document.getElementById('Button1').disabled,
                            { polling: 100 },
                        );
                        const shown = await failureShown(page);
                        await page.screenshot({
                            path: join(artifactsFolder(), `failure-${fault}-${kind}.png`),
                        });
                        assert.match(shown.text, message, fault);
                        assert.deepEqual(
                            { inView: shown.inView, retry: shown.retry, disabled: shown.disabled },
                            {
                                inView: true,
                                retry: message === loadFailed ? true : null,
                                disabled: true,
                            },
                            fault,
                        );
                        // Nothing else changes: a click and Enter press nothing, typing works.
                        const before = await windowState(page);
                        await page.click('#Button1');
                        await page.focus('#Edit2');
                        await pressKey(page, 'Enter');
                        await settle(page);
                        assert.deepEqual(
                            await windowState(page),
                            { ...before, focus: 'Edit2' },
                            fault,
                        );
                        await pressKey(page, 'End');
                        await page.keyboard.type('1');
                        assert.equal((await windowState(page)).k, `${before.k}1`, fault);
                        if (message !== loadFailed) return;
                        // With the file back, the retry fetches it and the page calculates
                        // what was typed (k now 71: the order box).
                        cpSync(siteFolder, folder, { recursive: true });
                        await page.click('#Label5 button');
                        const retried = await windowState(page);
                        assert.deepEqual(
                            {
                                ...retried,
                                disabled: await page.$eval('#Button1', (b) => b.disabled),
                            },
                            {
                                ...before,
                                k: `${before.k}1`,
                                label5: 'vänta!',
                                focus: 'Button1',
                                disabled: false,
                            },
                            fault,
                        );
                        await page.click('#Button1');
                        await page.waitForFunction(() => document.getElementById('Box').open);
                        assert.equal((await windowState(page)).box.text, texts.orderMessage, fault);
                        await page.click('#BoxOk');
                    },
                );
            } finally {
                await ownSite.stop();
                rmSync(folder, { recursive: true, force: true });
            }
        }

        // Without JavaScript (Chromium's driver can turn it off), the <noscript> says so.
        if (kind === 'chromium') {
            await withPage(
                suite.browser,
                suite.site.url,
                { javaScript: false },
                async ({ page }) => {
                    const shown = await page.evaluate(() => {
                        const window = document.getElementById('Form2').getBoundingClientRect();
                        const box = document.querySelector('.Failure').getBoundingClientRect();
                        return {
                            label5: document.getElementById('Label5').textContent,
                            text: document.querySelector('.Failure').textContent,
                            below: box.height > 0 && box.top >= window.bottom,
                        };
                    });
                    assert.match(shown.text, /JavaScript.*Safari 16/);
                    assert.equal(shown.label5, 'vänta!');
                    assert.ok(shown.below);
                },
            );
        }
    });
});
