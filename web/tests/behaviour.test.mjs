// The window's behaviour table (form/tests/behaviour.tsv) replayed through the page in
// each browser with real clicks, keys and paste, each row a test of its own. The table is
// read as the page's build wrote it (behaviour.json, by the table's own reader), so the
// rows here are the rows the desktop replays read, already checked.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
    browserKinds,
    changeLanguage,
    clickButton1,
    clipboardText,
    copyToClipboard,
    launchBrowser,
    openPage,
    pressKey,
    serveSite,
    setFields,
    settle,
    skipReasons,
    siteFolder,
    touchViewport,
    waitForModule,
    webBuildFolder,
    windowState,
} from './support/harness.mjs';
import { describeSideBySide } from './support/suite.mjs';

const table = JSON.parse(readFileSync(join(webBuildFolder, 'behaviour.json'), 'utf8'));
const title = (row) => `behaviour.tsv:${row.line}`;

// The tests' own map of the table's keys to puppeteer's: the inverse of the page's.
const puppeteerKeys = {
    Enter: 'Enter',
    Space: 'Space',
    Tab: 'Tab',
    Escape: 'Escape',
    Left: 'ArrowLeft',
    Right: 'ArrowRight',
    Up: 'ArrowUp',
    Down: 'ArrowDown',
    C: 'KeyC',
};
const puppeteerModifiers = { shift: 'Shift', ctrl: 'Control', alt: 'Alt', meta: 'Meta' };
function chord(row) {
    const held = Object.entries(row.modifiers).filter(([, down]) => down);
    return {
        key: puppeteerKeys[row.key],
        modifiers: held.map(([name]) => puppeteerModifiers[name]),
    };
}
const tabStops = ['Edit1', 'Edit2', 'Button1'];
// The rows of a list for a mouse (a fine primary pointer) or for a touch screen.
const withPointer = (rows, pointer) => rows.filter((row) => row.pointer === pointer);
// Why an engine cannot replay the rows for a touch screen, or undefined where it can.
const noTouch = {
    webkit: "WebKit's driver can make neither the primary pointer coarse nor a tap",
};
const isField = (name) => name !== 'Button1';

// Whether Tab or Shift+Tab from `focus` goes past either end of the tab stops: a page
// must let the keyboard out there, to the browser.
function wrapsOut(row) {
    if (row.key !== 'Tab') return false;
    const from = tabStops.indexOf(row.focus);
    return row.modifiers.shift ? from === 0 : from === tabStops.length - 1;
}

// The decimal separator comes from the browser's language: "," in Swedish, "." in
// American English.
const languageOf = { ',': 'sv-SE', '.': 'en-US' };

// What the live region says: its text less the no-break space that ends every other one.
const announced = (page) =>
    page.evaluate(() => document.getElementById('Announcement').textContent.trim());
const selection = (page, id) =>
    page.$eval(`#${id}`, (edit) => edit.value.slice(edit.selectionStart, edit.selectionEnd));
const select = (page, id, from, to) =>
    page.$eval(`#${id}`, (edit, range) => edit.setSelectionRange(...range), [from, to]);
// The default-button look: the inset frame that the focused button alone is drawn with.
const defaultLook = (page) =>
    page.$eval('#Button1', (button) => getComputedStyle(button).boxShadow !== 'none');

// How the page's box is closed each way the table names; null where the page has no such
// way, with the reason.
const closeWays = {
    OK: (page) => page.click('#BoxOk'),
    Enter: (page) => pressKey(page, 'Enter'),
    Space: (page) => pressKey(page, 'Space'),
    Escape: (page) => pressKey(page, 'Escape'),
};
const noCloseWay = {
    TitleBar: "the page's box has no title bar",
    'Alt+F4': "Alt+F4 is the browser's, closing its window",
};

// A browser that cannot start here (WebKit without its driver) skips its groups, saying why.
const skip = await skipReasons();

describeSideBySide('the behaviour table', () => {
    for (const kind of browserKinds) {
        describe(kind, { skip: skip[kind], concurrency: false }, () => {
            let site;
            const browsers = {};
            // Firefox with a coarse primary pointer, for the rows on a touch screen: launched at
            // the start, while the rows before them run, as a launch takes seconds.
            let coarseFirefox = null;
            before(async () => {
                site = await serveSite(siteFolder);
                if (kind === 'firefox') {
                    coarseFirefox = launchBrowser(kind, 'sv-SE', { coarsePointer: true });
                    coarseFirefox.catch(() => {}); // reported where it is awaited
                }
            });
            after(async () => {
                for (const browser of Object.values(browsers)) await browser.close();
                await (await coarseFirefox?.catch(() => null))?.close();
                await site?.stop();
            });
            // Firefox reads its languages at launch: a browser for each.
            async function browserFor(language) {
                browsers[language] ??= await launchBrowser(kind, language);
                return browsers[language];
            }
            async function newPage(language = 'sv-SE') {
                const opened = await openPage(await browserFor(language), site.url, { language });
                await waitForModule(opened.page);
                return opened;
            }
            // A page on a touch screen, its primary pointer coarse: in Chromium the page's own
            // emulation, in Firefox a browser launched with a coarse pointer.
            async function newTouchPage() {
                const language = 'sv-SE';
                const browser =
                    kind === 'firefox' ? await coarseFirefox : await browserFor(language);
                const viewport = kind === 'chromium' ? touchViewport(390, 844) : undefined;
                const opened = await openPage(browser, site.url, { language, viewport });
                await waitForModule(opened.page);
                assert.ok(
                    await opened.page.evaluate(() => matchMedia('(pointer: coarse)').matches),
                    'a coarse primary pointer',
                );
                return opened;
            }
            // The rows of one kind, each a test, run one after another in one page that
            // `replay` may replace (a new window, or after the keyboard left the page); on a
            // touch screen with `touch`.
            function rowsOf(name, rows, replay, { skipRow = () => undefined, touch = false } = {}) {
                describe(`${name} rows`, { skip: touch ? noTouch[kind] : undefined }, () => {
                    const state = { opened: null, open: touch ? newTouchPage : () => newPage() };
                    after(async () => {
                        state.opened?.assertNoProblems();
                        await state.opened?.close();
                    });
                    for (const row of rows) {
                        it(title(row), { skip: skipRow(row) }, async () => {
                            state.opened ??= await state.open();
                            await replay(row, state);
                        });
                    }
                });
            }
            async function reopen(state) {
                state.opened.assertNoProblems();
                await state.opened.close();
                state.opened = await state.open();
            }

            // Presses under each separator: a page for each language, kept for its rows.
            describe('press rows', () => {
                const pages = {};
                after(async () => {
                    for (const opened of Object.values(pages)) {
                        opened.assertNoProblems();
                        await opened.close();
                    }
                });
                for (const row of table.press) {
                    it(title(row), async () => {
                        const language = languageOf[row.separator];
                        pages[language] ??= await newPage(language);
                        const { page } = pages[language];
                        const previous = await windowState(page);
                        await page.$eval('#Announcement', (region) => (region.textContent = ''));
                        await setFields(page, row.n, row.k);
                        const state = await clickButton1(page);
                        assert.equal(state.label5, row.label5 ?? previous.label5, 'Label5');
                        if (row.box === null) {
                            assert.equal(state.box, null);
                        } else {
                            assert.deepEqual(state.box, {
                                caption: 'n över k',
                                text: row.boxText,
                                icon: row.box === 'error',
                            });
                            assert.equal(state.focus, 'BoxOk');
                            await page.click('#BoxOk');
                            await settle(page);
                        }
                        await new Promise((done) => setTimeout(done, 100)); // the live region's tick
                        assert.equal(await announced(page), row.announced ?? '', 'announced');
                        const afterwards = await windowState(page);
                        assert.equal(afterwards.focus, 'Button1', 'the focus back on the button');
                        assert.deepEqual([afterwards.n, afterwards.k], [row.n, row.k]);
                    });
                }
            });

            const replayKey = async (row, state) => {
                const { page } = state.opened;
                await setFields(page, '13', '3');
                await page.$eval('#Label5', (label) => (label.textContent = 'vänta!'));
                await page.focus(`#${row.focus}`);
                await select(page, 'Edit1', 0, 0);
                await select(page, 'Edit2', 0, 0);
                const { key, modifiers } = chord(row);
                await pressKey(page, key, modifiers);
                await settle(page);
                const seen = await windowState(page);
                assert.equal(seen.label5, row.pressed ? '286' : 'vänta!', 'Label5');
                assert.equal(seen.box, null);
                if (wrapsOut(row)) {
                    // Tab past either end leaves the window for the browser. MiniBrowser's
                    // toolbar takes no focus: WebKit gives it back to the page at its other
                    // end at once, where the table's window wraps to. Firefox then sends the
                    // page no more keys: a new page.
                    if (kind === 'webkit') assert.equal(seen.focus, row.focusAfter);
                    else assert.ok(!tabStops.includes(seen.focus), 'leaves the window');
                    await reopen(state);
                    return;
                }
                assert.equal(seen.focus, row.focusAfter, 'the focus');
                if (row.focusAfter !== row.focus && isField(row.focusAfter)) {
                    const value = await page.$eval(`#${row.focusAfter}`, (edit) => edit.value);
                    assert.equal(await selection(page, row.focusAfter), value, 'the whole text');
                }
            };
            rowsOf('key', withPointer(table.key, 'fine'), replayKey);
            rowsOf('touchkey', withPointer(table.key, 'coarse'), replayKey, { touch: true });

            rowsOf('type', table.type, async (row, { opened: { page } }) => {
                await page.$eval('#Hint', (shown) => (shown.hidden = true));
                await page.$eval(
                    `#${row.field}`,
                    (edit, value) => (edit.value = value),
                    row.before,
                );
                await page.focus(`#${row.field}`);
                await select(page, row.field, row.before.length, row.before.length);
                let hinted = false;
                for (const character of row.typed) {
                    await page.keyboard.type(character);
                    hinted ||= await page.$eval('#Hint', (shown) => !shown.hidden);
                }
                assert.equal(await page.$eval(`#${row.field}`, (edit) => edit.value), row.after);
                assert.equal(hinted, row.hint, 'the hint');
            });

            rowsOf(
                'paste',
                table.paste,
                async (row, { opened: { page } }) => {
                    await copyToClipboard(page, row.pasted);
                    await page.$eval(
                        `#${row.field}`,
                        (edit, value) => (edit.value = value),
                        row.before,
                    );
                    await page.focus(`#${row.field}`);
                    await pressKey(page, 'KeyA', ['Control']);
                    await pressKey(page, 'KeyV', ['Control']);
                    assert.equal(
                        await page.$eval(`#${row.field}`, (edit) => edit.value),
                        row.after,
                    );
                },
                {
                    // Firefox's clipboard hands a page its text without the NULs, so the page
                    // never learns where one stood.
                    skipRow: (row) =>
                        kind === 'firefox' && row.pasted.includes('\0')
                            ? 'Firefox drops a pasted NUL'
                            : undefined,
                },
            );

            rowsOf('copy', table.copy, async (row, state) => {
                if (row.n === null) await reopen(state);
                const { page } = state.opened;
                if (row.n !== null) {
                    await setFields(page, row.n, row.k);
                    await clickButton1(page);
                }
                const expected = row.copied ?? 'earlier';

                await copyToClipboard(page, 'earlier');
                await page.focus('#Button1');
                await page.click('#Label5', { button: 'right' });
                await settle(page); // the menu takes the focus a frame after it appears
                const item = await page.evaluate(() => ({
                    open: !document.getElementById('AnswerMenu').hidden,
                    text: document.getElementById('CopyCommand').textContent,
                    greyed:
                        document.getElementById('CopyCommand').getAttribute('aria-disabled') ===
                        'true',
                }));
                assert.deepEqual(item, { open: true, text: 'Kopiera', greyed: !row.offered });
                if (row.offered) await page.click('#CopyCommand');
                else await pressKey(page, 'Escape');
                assert.equal(await clipboardText(page), expected, 'by the menu');

                await copyToClipboard(page, 'earlier');
                await page.focus('#Button1');
                await pressKey(page, 'KeyC', ['Control']);
                assert.equal(await clipboardText(page), expected, 'by Ctrl+C');
            });

            rowsOf('start', table.start, async (row, state) => {
                await reopen(state);
                const { page } = state.opened;
                const seen = await windowState(page);
                assert.equal(seen.focus, row.focus, 'the focus');
                assert.equal(await selection(page, row.focus), row.selected, 'the selection');
                assert.deepEqual([seen.n, seen.k, seen.label5], [row.n, row.k, row.label5]);
                assert.equal(await defaultLook(page), row.default, 'the default look');
            });

            // A click with the mouse, or a tap with a finger, in the component's middle.
            const replayClick = async (row, { opened: { page } }) => {
                await setFields(page, '13', '3');
                await page.focus(`#${row.focus}`);
                if (isField(row.focus)) await page.$eval(`#${row.focus}`, (edit) => edit.select());
                if (row.pointer === 'coarse') {
                    const [x, y] = await page.$eval(`#${row.component}`, (component) => {
                        const box = component.getBoundingClientRect();
                        return [box.x + box.width / 2, box.y + box.height / 2];
                    });
                    await page.touchscreen.tap(x, y);
                } else {
                    await page.click(`#${row.component}`);
                }
                await settle(page);
                assert.equal((await windowState(page)).focus, row.focusAfter, 'the focus');
                if (isField(row.focusAfter))
                    assert.equal(
                        await selection(page, row.focusAfter),
                        row.selected,
                        'the selection',
                    );
            };
            rowsOf('click', withPointer(table.click, 'fine'), replayClick);
            rowsOf('tap', withPointer(table.click, 'coarse'), replayClick, { touch: true });

            rowsOf('look', table.look, async (row, state) => {
                const { page } = state.opened;
                await page.focus(`#${row.focus}`);
                const { key, modifiers } = chord(row);
                await pressKey(page, key, modifiers);
                await settle(page);
                assert.equal(await defaultLook(page), row.default, 'the default look');
                if (wrapsOut(row)) await reopen(state);
            });

            rowsOf(
                'close',
                table.close,
                async (row, { opened: { page } }) => {
                    await setFields(page, '13', '3');
                    await clickButton1(page);
                    await setFields(page, row.n, row.k);
                    const opened = await clickButton1(page);
                    assert.equal(opened.box?.caption, 'n över k', 'the box');
                    assert.equal(opened.box.icon, row.box === 'error', 'the icon');
                    assert.equal(opened.focus, 'BoxOk');
                    assert.ok(await page.$eval('#Box', (box) => box.matches(':modal')), 'modal');
                    await closeWays[row.way](page);
                    await settle(page);
                    const closed = await windowState(page);
                    assert.equal(closed.box, null, 'closed');
                    assert.equal(closed.focus, 'Button1', 'the focus back on the button');
                    assert.deepEqual([closed.n, closed.k, closed.label5], [row.n, row.k, '286']);
                },
                { skipRow: (row) => noCloseWay[row.way] },
            );

            rowsOf('fieldcopy', table.fieldcopy, async (row, { opened: { page } }) => {
                await setFields(page, '13', '3');
                await clickButton1(page);
                await copyToClipboard(page, 'earlier');
                await page.$eval(`#${row.field}`, (edit, value) => (edit.value = value), row.text);
                await page.focus(`#${row.field}`);
                await select(page, row.field, row.from, row.to);
                await pressKey(page, 'KeyC', ['Control']);
                const seen = await windowState(page);
                assert.equal(seen.focus, row.field, 'the focus');
                assert.equal(seen.label5, '286', 'Label5');
                assert.equal(await page.$eval(`#${row.field}`, (edit) => edit.value), row.text);
                assert.equal(await clipboardText(page), row.copied, 'copied');
            });

            rowsOf('region', table.region, async (row, { opened: { page } }) => {
                const browser = await browserFor('sv-SE');
                await changeLanguage(browser, page, languageOf[row.from]);
                await setFields(page, row.n, row.k);
                assert.equal((await clickButton1(page)).label5, row.before, 'before the change');
                await changeLanguage(browser, page, languageOf[row.to]);
                assert.equal((await windowState(page)).label5, row.before, 'not redrawn');
                assert.equal((await clickButton1(page)).label5, row.after, 'at the next press');
            });
        });
    }
});
