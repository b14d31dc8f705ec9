// A question in the page's address (?n=49&k=6), in every engine, online and offline: each
// field named there starts with the address's text as the field takes it pasted (the
// module's pastedText, under node, is what the page must show), Edit1 focused with its text
// selected and no answer before a press; a hostile address (markup, script, line breaks,
// NUL, repeated names, a huge value) changes nothing but the two texts, and the press
// refuses what is no number.
import { before, it } from 'node:test';
import assert from 'node:assert/strict';
import {
    clickButton1,
    readLayout,
    serveSite,
    siteFolder,
    waitForModule,
    windowState,
    withPage,
    workerActivated,
} from './support/harness.mjs';
import { loadCalculation } from './support/module.mjs';
import { describeEachBrowser } from './support/suite.mjs';

const layout = readLayout();
const component = (name) => layout.components.find((row) => row.name === name);
const startCaption = component('Label5').text;
// The address's name of each field: its own name ("n", "k"), as the page's data says.
const nameOf = Object.fromEntries(
    Object.entries(layout.rules.addressFields).map(([name, id]) => [id, name]),
);
const query = (pairs) => `?${new URLSearchParams(pairs)}`;

const markup = '<img src=x onerror="window.injected=1"><b>7</b>';
const script = '</script><script>window.injected=2</script>';
// Longer than any number the press takes. A host answers a long address with an error of its
// own (the tests' server above 16 KiB); the worker answers any the browser opens.
const long = '9'.repeat(10_000);
const huge = '9'.repeat(200_000);
// Each address, with the texts it gives n and k (null: none, the field keeps its own).
const cases = [
    {
        name: 'a question',
        search: query([
            [nameOf.Edit1, '49'],
            [nameOf.Edit2, '6'],
        ]),
        n: '49',
        k: '6',
    },
    {
        name: 'markup and script',
        search: query([
            [nameOf.Edit1, markup],
            [nameOf.Edit2, script],
        ]),
        n: markup,
        k: script,
    },
    {
        name: 'repeated names, the first taken, and other names ignored',
        search: query([
            [nameOf.Edit2, '3'],
            ['x', '1'],
            [nameOf.Edit1, '13'],
            [nameOf.Edit1, '2'],
            [nameOf.Edit2, '4'],
        ]),
        n: '13',
        k: '3',
    },
    {
        name: 'line breaks, NUL, blanks and a tab, as a paste takes them',
        search: `?${nameOf.Edit1}=+12%0A34&${nameOf.Edit2}=%097%00%0D8`,
        n: ' 12\n34',
        k: '\t7\u00008',
    },
    {
        name: 'a long value and one field alone',
        search: query([[nameOf.Edit1, long]]),
        n: long,
        k: null,
    },
    {
        name: 'bad escapes and an empty value',
        search: `?${nameOf.Edit1}=%E2%80%AE%zz&${nameOf.Edit2}=`,
        n: '\u202e%zz',
        k: '',
    },
];

await describeEachBrowser("a question in the page's address", (suite) => {
    let calc;
    before(async () => {
        calc = await loadCalculation();
    });
    // The window as the address should start it: the fields as they take the texts pasted.
    const expectedStart = ({ n, k }) => ({
        n: n === null ? component('Edit1').text : calc.pastedText(n),
        k: k === null ? component('Edit2').text : calc.pastedText(k),
        label5: startCaption,
        box: null,
        focus: 'Edit1',
    });
    // The start's state, whether Edit1's whole text is selected, and what the address could
    // have added: elements and a script's mark.
    const start = async (page) => {
        await waitForModule(page);
        const { elements, injected, selected } = await page.evaluate(() => {
            const edit = document.getElementById('Edit1');
            return {
                elements: document.getElementsByTagName('*').length,
                injected: window.injected ?? null,
                selected: edit.selectionStart === 0 && edit.selectionEnd === edit.value.length,
            };
        });
        return { state: await windowState(page), elements, injected, selected };
    };

    it('starts with the texts of the address, as pasted, and nothing else', async () => {
        const plain = await withPage(suite.browser, suite.site.url, ({ page }) => start(page));
        assert.equal(plain.state.n, component('Edit1').text);
        for (const given of cases) {
            await withPage(suite.browser, `${suite.site.url}${given.search}`, async ({ page }) => {
                const opened = await start(page);
                assert.deepEqual(
                    { ...opened, state: { ...opened.state, n: opened.state.n.slice(0, 40) } },
                    {
                        state: { ...expectedStart(given), n: expectedStart(given).n.slice(0, 40) },
                        elements: plain.elements,
                        injected: null,
                        selected: true,
                    },
                    given.name,
                );
                assert.equal(opened.state.n, expectedStart(given).n, `${given.name}: n whole`);
                // The press reads the texts as typed ones: an answer, or a box for no number.
                const pressed = await clickButton1(page);
                const answer = calc.press(opened.state.n, opened.state.k, ',');
                const shown = { answer: answer.label5, nothing: startCaption }[answer.kind];
                assert.equal(
                    pressed.box?.text ?? pressed.label5,
                    shown ?? answer.boxText,
                    given.name,
                );
                assert.equal(await page.evaluate(() => window.injected ?? null), null);
            });
        }
    });

    it("opens each worked question from the app's shortcut", async () => {
        // The shortcuts as the engine reads the page's manifest, at the manifest's address.
        const shortcuts = await withPage(suite.browser, suite.site.url, ({ page }) =>
            page.evaluate(async () => {
                const link = document.querySelector('link[rel="manifest"]');
                const manifest = await (await fetch(link.href)).json();
                return manifest.shortcuts.map(({ url }) => new URL(url, link.href).href);
            }),
        );
        assert.equal(shortcuts.length, layout.workedQuestions.length);
        for (const [i, address] of shortcuts.entries()) {
            const texts = Object.fromEntries(new URL(address).searchParams);
            assert.deepEqual(
                Object.keys(texts).sort(),
                Object.values(nameOf).sort(),
                `${layout.workedQuestions[i].name} gives n and k`,
            );
            await withPage(suite.browser, address, async ({ page }) => {
                const { state } = await start(page);
                assert.deepEqual(
                    state,
                    expectedStart({ n: texts[nameOf.Edit1], k: texts[nameOf.Edit2] }),
                );
            });
        }
    });

    it('opens a question offline, from the service worker, also with a huge value', async () => {
        const ownSite = await serveSite(siteFolder);
        try {
            await withPage(suite.browser, ownSite.url, async ({ page }) => {
                const plain = await start(page);
                await workerActivated(page);
                await ownSite.stop();
                for (const given of [
                    cases[0],
                    {
                        search: query([
                            [nameOf.Edit1, huge],
                            [nameOf.Edit2, markup],
                        ]),
                        n: huge,
                        k: markup,
                    },
                ]) {
                    await page.goto(`${ownSite.url}${given.search}`, { waitUntil: 'load' });
                    const opened = await start(page);
                    assert.ok(opened.state.n === expectedStart(given).n, 'n whole');
                    assert.deepEqual(
                        { ...opened, state: { ...opened.state, n: null } },
                        {
                            state: { ...expectedStart(given), n: null },
                            elements: plain.elements,
                            injected: null,
                            selected: true,
                        },
                    );
                }
            });
        } finally {
            await ownSite.stop();
        }
    });
});
