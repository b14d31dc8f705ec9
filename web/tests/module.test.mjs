// The calculation module in every engine: a press made before it is ready, its memory over
// many presses, and what the page shows when the module is missing, refused or cut short,
// or when no script runs.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    pressKey,
    serveSite,
    settle,
    siteFolder,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

await describeEachBrowser('the module', (suite) => {
    const { kind } = suite;

    it('answers a press made before the module is ready as soon as it is', async () => {
        suite.site.holdWasm();
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            try {
                // The whole window is there without the module.
                assert.equal((await windowState(page)).label5, 'vänta!');
                await page.click('#Button1');
                await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
                assert.equal((await windowState(page)).label5, 'vänta!');
                assert.equal(await page.evaluate(() => window.wasmMemory), undefined);
            } finally {
                suite.site.releaseWasm();
            }
            await page.waitForFunction(
                () => document.getElementById('Label5').textContent === '6724520',
            );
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

    it('says why it cannot calculate, with Beräkna disabled, when the module fails', async () => {
        // What shows: the failure message under the window, drawn, and the button.
        const failureShown = (page) =>
            page.evaluate(() => {
                const window = document.getElementById('Form2').getBoundingClientRect();
                const shown = [...document.querySelectorAll('.Failure')].find(
                    (element) => element.getBoundingClientRect().height > 0,
                );
                const box = shown?.getBoundingClientRect();
                return {
                    text: shown?.textContent ?? null,
                    below: box !== undefined && box.top >= window.bottom,
                    disabled: document.getElementById('Button1').disabled,
                };
            });
        const cut = (folder, file, change) => {
            const path = join(folder, file);
            writeFileSync(path, change(readFileSync(path)));
        };
        const faults = [
            ['the module missing', (folder) => rmSync(join(folder, 'vessmar.wasm'))],
            [
                "the policy without 'wasm-unsafe-eval'",
                (folder) =>
                    cut(folder, 'index.html', (text) => {
                        assert.ok(text.includes(" 'wasm-unsafe-eval'"));
                        return String(text).replace(" 'wasm-unsafe-eval'", '');
                    }),
            ],
            [
                'the module cut short',
                (folder) =>
                    cut(folder, 'vessmar.wasm', (bytes) => bytes.subarray(0, bytes.length >> 1)),
            ],
        ];
        for (const [fault, make] of faults) {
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
                    { expected: ownFailure },
                    async ({ page }) => {
                        await page.waitForFunction(
                            () => !document.getElementById('Failure').hidden,
                            { polling: 100 },
                        );
                        const shown = await failureShown(page);
                        assert.match(shown.text ?? '', /WebAssembly.*Safari 16/, fault);
                        assert.ok(shown.below, `${fault}: under the window`);
                        assert.ok(shown.disabled, `${fault}: Beräkna disabled`);
                        // Nothing else changes: a click and Enter press nothing, typing works.
                        const before = await windowState(page);
                        assert.equal(before.label5, 'vänta!', fault);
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
                    const shown = await failureShown(page);
                    assert.match(shown.text ?? '', /JavaScript.*Safari 16/);
                    assert.ok(shown.below);
                },
            );
        }
    });
});
