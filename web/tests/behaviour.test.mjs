// The window's behaviour table (form/tests/behaviour.tsv) replayed through the page in
// each browser with real clicks, keys and paste: every press with its box and
// announcement, every key with the focus and press it causes, typing, pasting, copying.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
    browserKinds,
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
    waitForModule,
    windowState,
} from './support/harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));

// The table's rows by kind, each with its line; fields unescaped as the table says.
function behaviourTable() {
    const unescape = (field) =>
        field === '\\e'
            ? ''
            : field.replace(
                  /\\(.)/g,
                  (_, c) => ({ t: '\t', n: '\n', r: '\r', 0: '\0', '\\': '\\' })[c],
              );
    const rows = { press: [], key: [], type: [], paste: [], copy: [] };
    readFileSync(resolve(here, '../../form/tests/behaviour.tsv'), 'utf8')
        .split('\n')
        .forEach((line, index) => {
            if (line === '' || line.startsWith('#')) return;
            const [kind, ...fields] = line.split('\t');
            rows[kind].push({ line: index + 1, fields: fields.map(unescape), raw: fields });
        });
    return rows;
}
const table = behaviourTable();

// A key of the table as puppeteer names it, with its modifiers.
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
const puppeteerModifiers = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };
function chord(text) {
    const parts = text.split('+');
    return { key: puppeteerKeys[parts.pop()], modifiers: parts.map((m) => puppeteerModifiers[m]) };
}
const tabStops = ['Edit1', 'Edit2', 'Button1'];

// What the live region says: its text less the no-break space that ends every other one.
const announced = (page) =>
    page.evaluate(() => document.getElementById('Announcement').textContent.trim());

// A browser that cannot start here (WebKit without its driver) skips its groups, saying why.
const skip = await skipReasons();

for (const kind of browserKinds) {
    describe(`${kind}: the behaviour table`, { skip: skip[kind] }, () => {
        let site;
        const browsers = {};
        before(async () => {
            site = await serveSite(siteFolder);
        });
        after(async () => {
            for (const browser of Object.values(browsers)) await browser.close();
            await site?.stop();
        });
        // The decimal separator comes from the browser's language: "," in Swedish, "." in
        // American English. Firefox reads its languages at launch: a browser each.
        const languageOf = { ',': 'sv-SE', '.': 'en-US' };
        async function browserFor(language) {
            browsers[language] ??= await launchBrowser(kind, language);
            return browsers[language];
        }

        it('answers every press as the table says, with its box and announcement', async () => {
            const pages = {};
            for (const row of table.press) {
                const [separator, n, k, label5, box, speech] = row.fields;
                const at = `behaviour.tsv:${row.line}`;
                const language = languageOf[separator];
                if (pages[language] === undefined) {
                    pages[language] = await openPage(await browserFor(language), site.url, {
                        language,
                    });
                    await waitForModule(pages[language].page);
                }
                const { page } = pages[language];
                const previous = await windowState(page);
                await page.$eval('#Announcement', (region) => (region.textContent = ''));
                await setFields(page, n, k);
                const state = await clickButton1(page);
                assert.equal(state.label5, row.raw[3] === '=' ? previous.label5 : label5, at);
                if (box === '-') {
                    assert.equal(state.box, null, at);
                } else {
                    const [boxKind, ...text] = box.split(':');
                    assert.deepEqual(
                        state.box,
                        { caption: 'n över k', text: text.join(':'), icon: boxKind === 'error' },
                        at,
                    );
                    assert.equal(state.focus, 'BoxOk', at);
                    await page.click('#BoxOk');
                    await settle(page);
                }
                await new Promise((done) => setTimeout(done, 100)); // the live region's tick
                assert.equal(await announced(page), speech === '-' ? '' : speech, at);
                const after = await windowState(page);
                assert.equal(after.focus, 'Button1', `${at}: the focus back on the button`);
                assert.deepEqual([after.n, after.k], [n, k], at);
            }
            for (const opened of Object.values(pages)) {
                opened.assertNoProblems();
                await opened.close();
            }
        });

        it('does for every key what the table says', async () => {
            let opened = null;
            for (const row of table.key) {
                const [focus, keys, focusAfter, pressed] = row.fields;
                const at = `behaviour.tsv:${row.line} ${keys} on ${focus}`;
                if (opened === null) {
                    opened = await openPage(await browserFor('sv-SE'), site.url);
                    await waitForModule(opened.page);
                }
                const { page } = opened;
                await setFields(page, '13', '3');
                await page.$eval('#Label5', (label) => (label.textContent = 'vänta!'));
                await page.focus(`#${focus}`);
                await page.evaluate(() => {
                    for (const id of ['Edit1', 'Edit2'])
                        document.getElementById(id).setSelectionRange(0, 0);
                });
                const { key, modifiers } = chord(keys);
                await pressKey(page, key, modifiers);
                await settle(page);
                const state = await windowState(page);
                assert.equal(state.label5, pressed === 'yes' ? '286' : 'vänta!', at);
                assert.equal(state.box, null, at);
                // Tab past either end leaves the window for the browser: a page must let the
                // keyboard out. Firefox then sends the page no more keys: a new page.
                const wraps =
                    key === 'Tab' &&
                    Math.abs(tabStops.indexOf(focusAfter) - tabStops.indexOf(focus)) ===
                        tabStops.length - 1;
                if (wraps) {
                    // MiniBrowser's toolbar takes no focus: WebKit gives it back to the page
                    // at its other end at once, where the table's window wraps to.
                    if (kind === 'webkit') assert.equal(state.focus, focusAfter, at);
                    else assert.ok(!tabStops.includes(state.focus), `${at}: leaves the window`);
                    opened.assertNoProblems();
                    await opened.close();
                    opened = null;
                    continue;
                }
                assert.equal(state.focus, focusAfter, at);
                if (focusAfter !== focus && focusAfter !== 'Button1') {
                    const selected = await page.$eval(
                        `#${focusAfter}`,
                        (edit) =>
                            edit.value.slice(edit.selectionStart, edit.selectionEnd) === edit.value,
                    );
                    assert.ok(selected, `${at}: the whole text selected`);
                }
            }
            opened?.assertNoProblems();
            await opened?.close();
        });

        it('takes typed and pasted text as the table says', async (t) => {
            const { page, assertNoProblems, close } = await openPage(
                await browserFor('sv-SE'),
                site.url,
            );
            await waitForModule(page);
            for (const row of table.type) {
                const [field, before, typed, after, hint] = row.fields;
                const at = `behaviour.tsv:${row.line}`;
                await page.$eval('#Hint', (shown) => (shown.hidden = true));
                await page.$eval(`#${field}`, (edit, value) => (edit.value = value), before);
                await page.focus(`#${field}`);
                await page.$eval(`#${field}`, (edit) =>
                    edit.setSelectionRange(edit.value.length, edit.value.length),
                );
                let hinted = false;
                for (const character of typed) {
                    await page.keyboard.type(character);
                    hinted ||= await page.$eval('#Hint', (shown) => !shown.hidden);
                }
                assert.equal(await page.$eval(`#${field}`, (edit) => edit.value), after, at);
                assert.equal(hinted, hint === 'yes', `${at}: the hint`);
            }
            for (const row of table.paste) {
                const [field, before, pasted, after] = row.fields;
                // Firefox's clipboard hands a page its text without the NULs, so the page
                // never learns where one stood.
                if (kind === 'firefox' && pasted.includes('\0')) {
                    t.diagnostic(`behaviour.tsv:${row.line} skipped: Firefox drops a pasted NUL`);
                    continue;
                }
                await copyToClipboard(page, pasted);
                await page.$eval(`#${field}`, (edit, value) => (edit.value = value), before);
                await page.focus(`#${field}`);
                await pressKey(page, 'KeyA', ['Control']);
                await pressKey(page, 'KeyV', ['Control']);
                assert.equal(
                    await page.$eval(`#${field}`, (edit) => edit.value),
                    after,
                    `behaviour.tsv:${row.line}`,
                );
            }
            assertNoProblems();
            await close();
        });

        it('copies the answer as the table says, by the menu and by Ctrl+C', async () => {
            let opened = null;
            for (const row of table.copy) {
                const [n, k, offered, copied] = row.fields;
                const at = `behaviour.tsv:${row.line}`;
                if (row.raw[0] === '-') {
                    if (opened !== null) {
                        opened.assertNoProblems();
                        await opened.close();
                    }
                    opened = await openPage(await browserFor('sv-SE'), site.url);
                    await waitForModule(opened.page);
                } else {
                    await setFields(opened.page, n, k);
                    await clickButton1(opened.page);
                }
                const { page } = opened;
                const expected = row.raw[3] === '-' ? 'earlier' : copied;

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
                assert.deepEqual(
                    item,
                    { open: true, text: 'Kopiera', greyed: offered === 'greyed' },
                    at,
                );
                if (offered === 'enabled') await page.click('#CopyCommand');
                else await pressKey(page, 'Escape');
                assert.equal(await clipboardText(page), expected, `${at}: by the menu`);

                await copyToClipboard(page, 'earlier');
                await page.focus('#Button1');
                await pressKey(page, 'KeyC', ['Control']);
                assert.equal(await clipboardText(page), expected, `${at}: by Ctrl+C`);
            }
            opened.assertNoProblems();
            await opened.close();
        });
    });
}
