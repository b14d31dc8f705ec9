// The window's behaviour table (form/tests/behaviour.tsv) replayed through the page in
// each browser with real clicks, keys and paste, each row a test of its own. The table is
// read as the page's build wrote it (behaviour.json, by the table's own reader): each row
// a list of steps and what is then seen, the same the desktop replays carry out
// (form/tests/behaviourreplay.cpp). This file is their interpreter for the page, with one
// comparison: every member an expectation names, against what the page shows.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
    browserKinds,
    changeLanguage,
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
    readLayout,
    webBuildFolder,
    windowState,
} from './support/harness.mjs';
import { describeSideBySide } from './support/suite.mjs';

const table = JSON.parse(readFileSync(join(webBuildFolder, 'behaviour.json'), 'utf8'));
const title = (row) => `behaviour.tsv:${row.line}`;
// The tab stops, as the page's rules name them.
const tabStops = Object.keys(readLayout().rules.focus);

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
const heldModifiers = (modifiers) =>
    Object.entries(modifiers)
        .filter(([, down]) => down)
        .map(([name]) => puppeteerModifiers[name]);

// Why an engine cannot replay the rows for a touch screen, or undefined where it can.
const noTouch = {
    webkit: "WebKit's driver can make neither the primary pointer coarse nor a tap",
};

// The decimal separator comes from the browser's language: "," in Swedish, "." in
// American English.
const languageOf = { ',': 'sv-SE', '.': 'en-US' };

// What the live region says: its text less the no-break space that ends every other one.
const announced = (page) =>
    page.evaluate(() => document.getElementById('Announcement').textContent.trim());
const selection = (page, id) =>
    page.$eval(`#${id}`, (edit) => edit.value.slice(edit.selectionStart, edit.selectionEnd));
// The default-button look: the inset frame that the focused button alone is drawn with.
const defaultLook = (page) =>
    page.$eval('#Button1', (button) => getComputedStyle(button).boxShadow !== 'none');
const hintShows = (page) => page.$eval('#Hint', (shown) => !shown.hidden);

// How the page's box is closed each way the table names; where the page has no such way,
// the reason, and rows that close a box so are skipped.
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
// Why `kind` cannot replay `row`, or undefined.
function skipRow(kind, row) {
    for (const [i, step] of row.steps.entries()) {
        if (step.verb === 'click' && noCloseWay[step.way]) return noCloseWay[step.way];
        // Firefox's clipboard hands a page its text without the NULs, so the page never
        // learns where one stood.
        const pasted = row.steps.slice(i).some((later) => later.verb === 'paste');
        if (kind === 'firefox' && step.verb === 'clipboard' && step.text.includes('\0') && pasted)
            return 'Firefox drops a pasted NUL';
    }
    return undefined;
}

// The rows in groups of one kind, in the table's order: each group runs in one page.
const groups = [];
for (const row of table.cases) {
    if (groups.at(-1)?.kind !== row.kind)
        groups.push({ kind: row.kind, pointer: row.pointer, rows: [] });
    groups.at(-1).rows.push(row);
}

// A box the page shows, as a step sees it before closing it: the focus on its OK button.
async function readBox(page) {
    return page.evaluate(() => {
        const box = document.getElementById('Box');
        if (!box.open) return null;
        const text = (id) => document.getElementById(id).textContent;
        return {
            text: text('BoxText'),
            caption: text('BoxCaption'),
            buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
            // Drawn: shown and of its size (not merely without `hidden`).
            icon: document.getElementById('BoxIcon').getBoundingClientRect().width > 0,
            modal: box.matches(':modal'),
            focus: document.activeElement?.id ?? '',
        };
    });
}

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
            async function newPage(language) {
                const browser = await browserFor(language);
                const opened = await openPage(browser, site.url, { language });
                await waitForModule(opened.page);
                return { ...opened, browser, language };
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
                return { ...opened, browser, language };
            }

            for (const group of groups) {
                const touch = group.pointer === 'coarse';
                describe(`${group.kind} rows`, { skip: touch ? noTouch[kind] : undefined }, () => {
                    // The group's pages, one for each language it needs; `opened` the one in use.
                    const state = { pages: {}, opened: null };
                    const open = (language) => (touch ? newTouchPage() : newPage(language));
                    async function use(language) {
                        state.pages[language] ??= await open(language);
                        state.opened = state.pages[language];
                    }
                    async function reopen() {
                        const { language } = state.opened;
                        state.opened.assertNoProblems();
                        await state.opened.close();
                        state.opened = state.pages[language] = await open(language);
                    }
                    after(async () => {
                        for (const opened of Object.values(state.pages)) {
                            opened.assertNoProblems();
                            await opened.close();
                        }
                    });
                    for (const row of group.rows) {
                        it(title(row), { skip: skipRow(kind, row) }, async () => {
                            if (state.opened === null) await use('sv-SE');
                            await replay(row, state, { use, reopen });
                        });
                    }
                });
            }

            // Carries out the row's steps on the page, comparing at each expectation.
            async function replay(row, state, { use, reopen }) {
                // What the steps have seen besides the page's state.
                const seen = { acted: false, label5: null, box: null, hinted: false };
                let leftWindow = false;
                const page = () => state.opened.page;
                // Before the first click or key.
                const act = async () => {
                    if (!seen.acted) seen.label5 = (await windowState(page())).label5;
                    seen.acted = true;
                };
                // A box that opened: read, then closed `way`.
                const closeBox = async (way) => {
                    seen.box = await readBox(page());
                    if (seen.box === null) return;
                    assert.equal(seen.box.focus, 'BoxOk', "the box's OK button has the focus");
                    await closeWays[way](page());
                    await settle(page());
                    assert.equal((await windowState(page())).box, null, 'the box closed');
                };
                const steps = {
                    newWindow: () => reopen(),
                    async separator({ separator }) {
                        const language = languageOf[separator];
                        if (state.opened.language === language) return;
                        // Before the row's first click or key, a page whose browser has the
                        // language from its start; after it, the user's language changes.
                        if (!seen.acted) return use(language);
                        await changeLanguage(state.opened.browser, page(), language);
                        state.opened.language = language;
                    },
                    setFields: ({ n, k }) => setFields(page(), n, k),
                    setText: ({ field, text }) =>
                        page().$eval(`#${field}`, (edit, value) => (edit.value = value), text),
                    setLabel5: ({ text }) =>
                        page().$eval(
                            '#Label5',
                            (label, value) => (label.textContent = value),
                            text,
                        ),
                    focus: ({ component }) => page().focus(`#${component}`),
                    select: ({ field, from, to }) =>
                        page().$eval(
                            `#${field}`,
                            (edit, range) => edit.setSelectionRange(...range),
                            [from, to],
                        ),
                    clipboard: ({ text }) => copyToClipboard(page(), text),
                    hideHint: async () => {
                        await page().$eval('#Hint', (shown) => (shown.hidden = true));
                        seen.hinted = false;
                    },
                    forget: () =>
                        page().$eval('#Announcement', (region) => (region.textContent = '')),
                    async press({ key, modifiers, way, leavesWindow }) {
                        await act();
                        await pressKey(page(), puppeteerKeys[key], heldModifiers(modifiers));
                        await settle(page());
                        await closeBox(way);
                        // Tab past either end leaves the window for the browser. MiniBrowser's
                        // toolbar takes no focus: WebKit gives it back to the page at its other
                        // end at once, where the table's window wraps to.
                        leftWindow = leavesWindow;
                    },
                    async click({ component, way }) {
                        await act();
                        await page().click(`#${component}`);
                        await settle(page());
                        await closeBox(way);
                    },
                    async tap({ component }) {
                        await act();
                        const [x, y] = await page().$eval(`#${component}`, (element) => {
                            const box = element.getBoundingClientRect();
                            return [box.x + box.width / 2, box.y + box.height / 2];
                        });
                        await page().touchscreen.tap(x, y);
                        await settle(page());
                    },
                    async type({ text }) {
                        await act();
                        for (const character of text) {
                            await page().keyboard.type(character);
                            seen.hinted ||= await hintShows(page());
                        }
                    },
                    async paste() {
                        await act();
                        await pressKey(page(), 'KeyV', ['Control']);
                    },
                    async copyByMenu() {
                        await act();
                        await page().click('#Label5', { button: 'right' });
                        await settle(page()); // the menu takes the focus a frame after it appears
                        const item = await page().evaluate(() => ({
                            open: !document.getElementById('AnswerMenu').hidden,
                            text: document.getElementById('CopyCommand').textContent,
                            greyed:
                                document
                                    .getElementById('CopyCommand')
                                    .getAttribute('aria-disabled') === 'true',
                        }));
                        seen.menu = item.open
                            ? { items: [item.text], enabled: [!item.greyed] }
                            : null;
                        if (item.open && !item.greyed) await page().click('#CopyCommand');
                        else await pressKey(page(), 'Escape');
                    },
                    // Every expectation of the row is compared, a failed one reported at its end.
                    expect: ({ expected }) =>
                        compare(expected).catch((error) => failures.push(error.message)),
                };

                // The one comparison: each member the expectation names, as the page shows it.
                async function compare(given) {
                    const expected = { ...given };
                    const shown = await windowState(page());
                    const seeing = {
                        focus: () => shown.focus,
                        selection: () => selection(page(), expected.focus),
                        n: () => shown.n,
                        k: () => shown.k,
                        label5: () => shown.label5,
                        label5Unchanged: () => shown.label5 === seen.label5,
                        box: () => {
                            if (seen.box === null) return { box: 'none' };
                            // The kind of box shows in its icon, which is compared.
                            const { text, caption, buttons, icon, modal } = seen.box;
                            const box = { box: expected.box.box, caption, buttons, icon, modal };
                            if ('text' in expected.box) box.text = text;
                            return box;
                        },
                        announced: async () => {
                            await new Promise((done) => setTimeout(done, 100)); // the live region's tick
                            const text = await announced(page());
                            return text === '' ? [] : [text];
                        },
                        defaultLook: () => defaultLook(page()),
                        // The hint by its showing: its text is the page's template's.
                        hint: () => (seen.hinted ? expected.hint || '(a hint)' : ''),
                        menu: () => seen.menu,
                        windowOpen: () => page().evaluate(() => !window.closed),
                        takesInput: () => shown.box === null,
                        // Last: reading the clipboard takes the focus.
                        clipboard: () => clipboardText(page()),
                    };
                    if (leftWindow) {
                        // Where the window wraps round, the page lets the keyboard out (Firefox
                        // then sends the page no more keys); WebKit gives the focus back at once.
                        delete expected.selection;
                        if (kind !== 'webkit' && 'focus' in expected) {
                            const outside = '(outside the window)';
                            expected.focus = outside;
                            seeing.focus = () =>
                                tabStops.includes(shown.focus) ? shown.focus : outside;
                        }
                    }
                    const observed = {};
                    for (const name of Object.keys(seeing))
                        if (name in expected) observed[name] = await seeing[name]();
                    for (const name of Object.keys(expected))
                        if (!(name in seeing)) observed[name] = '(not seen by this replay)';
                    assert.deepEqual(observed, expected);
                }

                const failures = [];
                for (const step of row.steps) await steps[step.verb](step);
                if (leftWindow) await reopen();
                if (failures.length > 0) assert.fail(failures.join('\n'));
            }
        });
    }
});
