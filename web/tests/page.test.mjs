// The page in headless Chromium and Firefox ESR, driven with real clicks, keys and paste:
// every outcome of a press, the regional separator, the keyboard and focus rules, both
// boxes, a press before the module is ready, the layout, a touch screen, memory over
// many presses, the module's fetch and the page offline.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
    browserKinds,
    clickButton1,
    clipboardText,
    copyToClipboard,
    launchBrowser,
    openPage,
    pressKey,
    readLayout,
    serveAsRunSh,
    serveSite,
    setChromiumLanguage,
    setFields,
    settle,
    skipReasons,
    siteFolder,
    drawAsOnTouchScreen,
    emulatesTouch,
    touchViewport,
    waitForModule,
    windowState,
    leaveTab,
    workerActivated,
    writeWorker,
} from './harness.mjs';

// This folder (import.meta.dirname would need node 20.11; Debian 12's node is 18).
const here = fileURLToPath(new URL('.', import.meta.url));

const title = 'n över k';
const orderText = 'k får inte var större än n';
const overflowText = 'Floating point overflow.';

// The layout table's rows (name, kind, rectangle), from the layout.json that the page
// generator wrote.
function layoutTable() {
    const rows = {};
    for (const { name, kind, rect } of readLayout().components) rows[name] = { kind, ...rect };
    return rows;
}

// The resolution of the touch screen rule's steps (layout.json's touch.widthSteps or
// heightSteps: [side from which on, resolution]) for a viewport's side.
const stepAt = (steps, side) => steps.filter(([from]) => from <= side).at(-1)[1];

// A design value at the touch screen's resolution `dpi` (of `designDpi`): the layout's
// scaling rule, to the nearest whole pixel with halves away from zero, in exact integers.
const scaleForTouch = (value, dpi, designDpi) =>
    Math.floor((2 * value * dpi + designDpi) / (2 * designDpi));

// The folder the screenshots go to.
function artifacts() {
    const folder = resolve(
        process.env.VESSMAR_ARTIFACTS ?? join(here, '../../build-web/test-output'),
    );
    mkdirSync(folder, { recursive: true });
    return folder;
}

// The window as drawn: its client size, each component's rectangle relative to it, its
// characters and font size, how wide the document scrolls, and whether the primary
// pointer is coarse (a touch screen).
function measureWindow(page) {
    return page.evaluate(() => {
        const client = document.getElementById('Form2').getBoundingClientRect();
        const result = {
            client: { width: client.width, height: client.height },
            scrollWidth: document.documentElement.scrollWidth,
            coarse: matchMedia('(pointer: coarse)').matches,
        };
        for (const element of document.querySelectorAll('#Form2 [id]')) {
            const rect = element.getBoundingClientRect();
            result[element.id] = {
                left: rect.left - client.left,
                top: rect.top - client.top,
                width: rect.width,
                height: rect.height,
                characters: element.textContent.length,
                font: getComputedStyle(element).fontSize,
            };
        }
        return result;
    });
}

// A cache name of the service worker: its version, then the registration's scope.
const cacheScope = (name) => name.slice(name.indexOf(' ') + 1);

async function changeLanguage(browser, page, language) {
    if (browser.kind === 'chromium') {
        await setChromiumLanguage(page, language);
    } else {
        // Firefox's languages are a preference that a page's driver cannot change: the
        // page sees the new list as the browser would give it.
        await page.evaluate((value) => {
            Object.defineProperty(navigator, 'languages', { value: [value], configurable: true });
        }, language);
    }
    // Neither browser sends languagechange for a change made by its driver.
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
}

// A browser that cannot start here (WebKit without its driver) skips its groups, saying why.
const skip = await skipReasons();

for (const kind of browserKinds) {
    describe(kind, { skip: skip[kind] }, () => {
        let browser;
        let site;
        before(async () => {
            site = await serveSite(siteFolder);
            browser = await launchBrowser(kind, 'sv-SE');
        });
        after(async () => {
            await browser?.close();
            await site?.stop();
        });

        // Every press under "," and "." is replayed from the behaviour table
        // (behaviour.test.mjs); here, a change of language between presses.
        it('follows a language change at the next press', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url, {
                language: 'sv-SE',
            });
            await waitForModule(page);
            await setFields(page, '3', '-1');
            assert.equal((await clickButton1(page)).label5, '0,25');
            await changeLanguage(browser, page, 'en-US');
            assert.equal((await windowState(page)).label5, '0,25', 'not redrawn');
            assert.equal((await clickButton1(page)).label5, '0.25');
            await changeLanguage(browser, page, 'sv-SE');
            assert.equal((await clickButton1(page)).label5, '0,25');
            assertNoProblems();
            await close();
        });

        it('starts in Edit1, selects nothing on a click, draws the default look while focused', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            const focus = () => page.evaluate(() => document.activeElement?.id ?? '');
            const selection = (id) =>
                page.$eval(`#${id}`, (edit) =>
                    edit.value.slice(edit.selectionStart, edit.selectionEnd),
                );

            // At load: Edit1 with its whole text selected.
            assert.equal(await focus(), 'Edit1');
            assert.equal(await selection('Edit1'), '35');

            // A mouse click into a field places the caret; it selects nothing.
            await page.click('#Edit2');
            assert.equal(await focus(), 'Edit2');
            assert.equal(await selection('Edit2'), '');

            // The default-button look exactly while the button has the focus.
            const look = () =>
                page.$eval('#Button1', (button) => getComputedStyle(button).borderTopColor);
            await page.focus('#Edit1');
            const unfocused = await look();
            await page.focus('#Button1');
            assert.notEqual(await look(), unfocused);
            await pressKey(page, 'Tab', ['Shift']);
            assert.equal(await look(), unfocused);

            // After the button, Tab leaves the window: a page must let it leave (last, as
            // Firefox then sends no more keys to the page). MiniBrowser's toolbar takes no
            // focus, so WebKit gives it back to the page's first field at once.
            await page.focus('#Button1');
            await pressKey(page, 'Tab');
            const outside =
                kind === 'webkit' ? ['Edit2', 'Button1'] : ['Edit1', 'Edit2', 'Button1'];
            assert.ok(!outside.includes(await focus()), 'Tab leaves');
            assertNoProblems();
            await close();
        });

        it('takes typed digits only, and pasted text as it is', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            await page.click('#Edit2');
            await pressKey(page, 'KeyA', ['Control']);
            // Letters, signs, blanks, a comma and an Arabic-Indic digit are refused; a refusal
            // shows the hint under the field's middle until the next edit.
            const hint = () =>
                page.evaluate(() => {
                    const shown = document.getElementById('Hint');
                    const field = document.getElementById('Edit2').getBoundingClientRect();
                    const box = shown.getBoundingClientRect();
                    return {
                        shown: !shown.hidden,
                        text: shown.textContent,
                        dx: box.left - (field.left + field.width / 2),
                        dy: box.top - field.bottom,
                    };
                });
            await page.keyboard.type('1a');
            assert.deepEqual(await hint(), {
                shown: true,
                text: 'Unacceptable Character\nYou can only type a number here.',
                dx: 0,
                dy: 0,
            });
            await page.keyboard.type('-2');
            assert.equal((await hint()).shown, false);
            await page.keyboard.type(' ,3\u0663');
            assert.equal((await windowState(page)).k, '123');
            assert.equal((await hint()).shown, true);
            await pressKey(page, 'Backspace');
            assert.equal((await windowState(page)).k, '12');

            await copyToClipboard(page, ' -x1F ab');
            await page.click('#Edit2');
            await pressKey(page, 'KeyA', ['Control']);
            await pressKey(page, 'KeyV', ['Control']);
            assert.equal((await windowState(page)).k, ' -x1F ab');

            // Pasted signs and hexadecimal are read by the calculation: 20 over -1.
            await copyToClipboard(page, '-1');
            await page.click('#Edit2');
            await pressKey(page, 'KeyA', ['Control']);
            await pressKey(page, 'KeyV', ['Control']);
            await page.click('#Edit1');
            await pressKey(page, 'KeyA', ['Control']);
            await page.keyboard.type('20');
            await clickButton1(page);
            // 20! / (1 × 21!) = 1/21
            assert.equal((await windowState(page)).label5, '0,0476190476190476');

            // No length limit of the page's: a million pasted digits stay (WebKit keeps a
            // field's first 524,288 characters, a limit of its own), and the press shows
            // nothing (out of range) but keeps working.
            const digits = '7'.repeat(1_000_000);
            await copyToClipboard(page, digits);
            await page.click('#Edit1');
            await pressKey(page, 'KeyA', ['Control']);
            await pressKey(page, 'KeyV', ['Control']);
            const kept = kind === 'webkit' ? 2 ** 19 : digits.length;
            assert.equal((await windowState(page)).n.length, kept);
            const state = await clickButton1(page);
            assert.equal(state.label5, '0,0476190476190476');
            assert.equal(state.box, null);
            await setFields(page, '13', '3');
            assert.equal((await clickButton1(page)).label5, '286');
            assertNoProblems();
            await close();
        });

        it('lets a click on the right edge of "Beräkna" through while the hint shows', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            await setFields(page, '13', '3');
            await page.click('#Edit2');
            await page.keyboard.type('a');
            // A point 2 px inside the button's right edge, where the hint lies over it when it
            // does (and the edge's middle when it does not).
            const target = await page.evaluate(() => {
                const hint = document.getElementById('Hint');
                const shown = hint.getBoundingClientRect();
                const button = document.getElementById('Button1').getBoundingClientRect();
                const x = button.right - 2;
                const top = Math.max(button.top, shown.top);
                const bottom = Math.min(button.bottom, shown.bottom);
                const covered = shown.left <= x && x < shown.right && top < bottom;
                return {
                    x,
                    y: covered ? (top + bottom) / 2 : button.top + button.height / 2,
                    hint: !hint.hidden,
                };
            });
            assert.ok(target.hint, 'the hint shows');
            await page.mouse.click(target.x, target.y);
            await settle(page);
            const state = await windowState(page);
            assert.equal(state.label5, '286', 'the click pressed');
            assert.equal(state.focus, 'Button1');
            assertNoProblems();
            await close();
        });

        it('copies the answer as shown: Kopiera on Label5, Ctrl+C on the button', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            const menu = () =>
                page.evaluate(() => ({
                    open: !document.getElementById('AnswerMenu').hidden,
                    item: document.getElementById('CopyCommand').textContent,
                    disabled: document.getElementById('CopyCommand').getAttribute('aria-disabled'),
                    focus: document.activeElement?.id ?? '',
                }));
            // Each way of using the menu, before the first answer and after answers.
            const ways = [
                ['Kopiera clicked', () => page.click('#CopyCommand'), true],
                [
                    'Down and Enter',
                    async () => {
                        await pressKey(page, 'ArrowDown');
                        await pressKey(page, 'Enter');
                    },
                    true,
                ],
                ['Esc', () => pressKey(page, 'Escape'), false],
            ];
            for (const [n, k, answer] of [
                [null, null, null],
                ['3', '-1', '0,25'],
                ['170', '85', '9,14484184513155E49'],
            ]) {
                if (n !== null) {
                    await setFields(page, n, k);
                    await clickButton1(page);
                }
                for (const [way, choose, copies] of ways) {
                    const row = `${way} after ${answer ?? 'no answer'}`;
                    await copyToClipboard(page, 'earlier');
                    await page.focus('#Button1');
                    const before = await windowState(page);
                    await page.click('#Label5', { button: 'right' });
                    await settle(page); // the menu takes the focus a frame after it appears
                    assert.deepEqual(
                        await menu(),
                        {
                            open: true,
                            item: 'Kopiera',
                            disabled: String(answer === null),
                            focus: 'CopyCommand',
                        },
                        row,
                    );
                    await choose();
                    const after = await windowState(page);
                    assert.equal((await menu()).open, false, row);
                    assert.deepEqual(after, before, `${row}: focus, fields and Label5 kept`);
                    const expected = copies && answer !== null ? answer : 'earlier';
                    assert.equal(await clipboardText(page), expected, row);
                }
            }

            // Ctrl+C on the button copies the answer; in a field, the field's selection.
            await setFields(page, '13', '3');
            await clickButton1(page);
            await pressKey(page, 'KeyC', ['Control']);
            assert.equal(await clipboardText(page), '286');
            await page.focus('#Edit2');
            await page.$eval('#Edit2', (edit) => edit.select());
            await pressKey(page, 'KeyC', ['Control']);
            assert.equal(await clipboardText(page), '3');
            assertNoProblems();
            await close();
        });

        it('copies the answer by the Clipboard API, without it, and by selecting it on touch', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            await setFields(page, '13', '3');
            await clickButton1(page);
            // The browser's Clipboard API as it is; none (an older engine, an insecure
            // page); and one that refuses. Each time Ctrl+C on the button copies the answer,
            // leaving the focus, the user's selection in n and the page as they were.
            const clipboards = [
                ['the Clipboard API', () => {}],
                [
                    'no Clipboard API',
                    () =>
                        Object.defineProperty(navigator, 'clipboard', {
                            value: undefined,
                            configurable: true,
                        }),
                ],
                [
                    'a refusing Clipboard API',
                    () =>
                        Object.defineProperty(navigator, 'clipboard', {
                            value: {
                                writeText: () =>
                                    Promise.reject(new DOMException('no', 'NotAllowedError')),
                            },
                            configurable: true,
                        }),
                ],
            ];
            for (const [way, install] of clipboards) {
                await page.evaluate(install);
                await copyToClipboard(page, 'earlier');
                await page.focus('#Button1');
                const state = () =>
                    page.evaluate(() => ({
                        focus: document.activeElement?.id,
                        elements: document.body.querySelectorAll('*').length,
                        selected: getSelection().toString(),
                    }));
                await page.evaluate(() =>
                    getSelection().selectAllChildren(document.getElementById('Label11')),
                );
                const before = await state();
                assert.equal(before.selected, 'Vemtra 2022', way);
                await pressKey(page, 'KeyC', ['Control']);
                await settle(page);
                assert.deepEqual(await state(), before, way);
                assert.equal(await clipboardText(page), '286', way);
            }
            assertNoProblems();
            await close();

            // Where the pointer is coarse the answer is selectable, so that a long press
            // brings the system's callout; its Copy copies the selection: the answer. With a
            // mouse it stays a label (only Chromium's driver emulates touch).
            const touch = kind === 'chromium';
            const phone = await openPage(browser, site.url, {
                viewport: { width: 360, height: 640, isMobile: touch, hasTouch: touch },
            });
            await waitForModule(phone.page);
            await setFields(phone.page, '170', '85');
            await clickButton1(phone.page);
            const selectable = await phone.page.evaluate(() => ({
                coarse: matchMedia('(pointer: coarse)').matches,
                select: getComputedStyle(document.getElementById('Label5')).userSelect,
            }));
            assert.equal(selectable.coarse, touch);
            if (touch) assert.equal(selectable.select, 'text');
            await copyToClipboard(phone.page, 'earlier');
            await phone.page.evaluate(() => {
                document.activeElement.blur();
                getSelection().selectAllChildren(document.getElementById('Label5'));
            });
            await pressKey(phone.page, 'KeyC', ['Control']);
            assert.equal(await clipboardText(phone.page), '9,14484184513155E49');
            phone.assertNoProblems();
            await phone.close();
        });

        it('shows each box modal and centred, closes it every way and returns the focus', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            const ways = [
                ['OK clicked', () => page.click('#BoxOk')],
                ['Enter', () => pressKey(page, 'Enter')],
                ['Space', () => pressKey(page, 'Space')],
                ['Esc', () => pressKey(page, 'Escape')],
            ];
            for (const [n, k, text] of [
                ['7', '8', orderText],
                ['171', '0', overflowText],
            ]) {
                for (const [way, closeBox] of ways) {
                    await setFields(page, n, k);
                    const state = await clickButton1(page);
                    assert.equal(state.box?.text, text, way);
                    assert.equal(state.focus, 'BoxOk', way);
                    const geometry = await page.evaluate(() => {
                        const box = document.getElementById('Box').getBoundingClientRect();
                        return {
                            dx: box.left + box.width / 2 - innerWidth / 2,
                            dy: box.top + box.height / 2 - innerHeight / 2,
                            modal: document.getElementById('Box').matches(':modal'),
                        };
                    });
                    assert.ok(Math.abs(geometry.dx) <= 1 && Math.abs(geometry.dy) <= 1, way);
                    assert.ok(geometry.modal, way);
                    // The window behind is inert: a click on Edit1 does not reach it.
                    await page.mouse.click(70, 40);
                    assert.notEqual((await windowState(page)).focus, 'Edit1', way);
                    await page.focus('#BoxOk');
                    await closeBox();
                    await settle(page);
                    const closed = await windowState(page);
                    assert.equal(closed.box, null, way);
                    assert.equal(closed.focus, 'Button1', way);
                }
            }

            // Two overflows in a row: the error box both times, Label5 and the fields kept,
            // then a normal answer. The second press comes from the keyboard.
            await setFields(page, '13', '3');
            await clickButton1(page);
            await setFields(page, '171', '0');
            for (const press of [() => page.click('#Button1'), () => pressKey(page, 'Enter')]) {
                await press();
                await settle(page);
                const state = await windowState(page);
                assert.deepEqual(state.box, { caption: title, text: overflowText, icon: true });
                assert.equal(state.label5, '286');
                assert.deepEqual([state.n, state.k], ['171', '0']);
                await pressKey(page, 'Enter');
                await settle(page);
                assert.equal((await windowState(page)).focus, 'Button1');
            }
            await setFields(page, '35', '7');
            await pressKey(page, 'Space');
            await settle(page);
            assert.equal((await windowState(page)).label5, '6724520');
            assertNoProblems();
            await close();
        });

        it('answers a press made before the module is ready as soon as it is', async () => {
            site.holdWasm();
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            try {
                // The whole window is there without the module.
                assert.equal((await windowState(page)).label5, 'vänta!');
                await page.click('#Button1');
                await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
                assert.equal((await windowState(page)).label5, 'vänta!');
                assert.equal(await page.evaluate(() => window.wasmMemory), undefined);
            } finally {
                site.releaseWasm();
            }
            await page.waitForFunction(
                () => document.getElementById('Label5').textContent === '6724520',
            );
            assertNoProblems();
            await close();
        });

        it('places every component as the layout table says, at 1:1 with a mouse', async () => {
            const rows = layoutTable();
            const { page, assertNoProblems, close } = await openPage(browser, site.url, {
                viewport: { width: 1280, height: 800 },
            });
            await page.evaluate(() => document.fonts.ready);
            const measured = await measureWindow(page);
            // A desktop's pointer: touch.css is not applied.
            assert.equal(measured.coarse, false);
            await page.screenshot({ path: join(artifacts(), `desktop-${kind}.png`) });
            assert.deepEqual(measured.client, { width: 319, height: 303 });
            assert.equal(Object.keys(rows).length, 16);
            for (const [name, row] of Object.entries(rows)) {
                const seen = measured[name];
                assert.ok(seen, name);
                assert.equal(seen.left, row.left, `${name} left`);
                assert.equal(seen.top, row.top, `${name} top`);
                if (row.kind === 'Label') {
                    // The table's widths are measured with whole-pixel (hinted) glyph
                    // advances; the browser adds exact fractional ones of a face with the
                    // same design widths. Per glyph the two differ by under 0.7 px at these
                    // sizes (the most: 7 px over the 11 glyphs of the 7-pt "Vemtra 2022"),
                    // and by 1 px more for the rounding of the total. Label5 holds no
                    // answer yet: it is measured like the others.
                    assert.ok(
                        Math.abs(seen.width - row.width) <= 1 + 0.7 * seen.characters,
                        `${name} width ${seen.width} against ${row.width}`,
                    );
                    // The face's line height against the table's ascent plus descent, each
                    // rounded up to whole pixels.
                    assert.ok(Math.abs(seen.height - row.height) <= 2, `${name} height`);
                } else {
                    assert.equal(seen.width, row.width, `${name} width`);
                    assert.equal(seen.height, row.height, `${name} height`);
                }
            }
            assert.equal(await page.title(), 'Beräkna "n över k"');
            assertNoProblems();
            await close();
        });

        it('draws the window larger on a touch screen: fills a phone, finger-sized, no sideways scroll', async () => {
            const { window: design, touch } = readLayout();
            const { designDpi, targetSize, fieldFontHeight } = touch;
            const rows = layoutTable();
            // Phone portrait and landscape, a wider phone, a tablet; `fills` the side the
            // window fills exactly.
            const screens = [
                ['phone-portrait', 360, 640, 'width'],
                ['phone-landscape', 844, 390, 'height'],
                ['phone-390', 390, 844, 'width'],
                ['tablet', 1024, 768, null],
            ];
            const [first] = screens;
            const { page, assertNoProblems, close } = await openPage(browser, site.url, {
                viewport: touchViewport(first[1], first[2]),
            });
            try {
                await drawAsOnTouchScreen(browser, page);
                await waitForModule(page);
                // Pinch zoom stays the user's.
                const viewportMeta = await page.$eval(
                    'meta[name="viewport"]',
                    (meta) => meta.content,
                );
                assert.doesNotMatch(viewportMeta, /maximum-scale|user-scalable/);
                for (const [screen, width, height, fills] of screens) {
                    await page.setViewport(touchViewport(width, height));
                    await page.evaluate(() => document.fonts.ready);
                    await settle(page);
                    const dpi = Math.min(
                        stepAt(touch.widthSteps, width),
                        stepAt(touch.heightSteps, height),
                    );
                    const at = (value) => scaleForTouch(value, dpi, designDpi);
                    const measured = await measureWindow(page);
                    if (emulatesTouch(browser))
                        assert.ok(measured.coarse, `${screen}: a touch screen`);
                    const client = {
                        width: at(design.clientSize.width),
                        height: at(design.clientSize.height),
                    };
                    assert.deepEqual(measured.client, client, `${screen}: the window at ${dpi}`);
                    if (fills !== null) {
                        const side = fills === 'width' ? width : height;
                        assert.equal(client[fills], side, `${screen}: fills the ${fills}`);
                    }
                    assert.ok(
                        measured.scrollWidth <= width,
                        `${screen}: scrollWidth ${measured.scrollWidth}`,
                    );
                    for (const [name, row] of Object.entries(rows)) {
                        const seen = measured[name];
                        const where = `${screen} ${name}`;
                        assert.equal(seen.left, at(row.left), `${where} left`);
                        assert.equal(seen.top, at(row.top), `${where} top`);
                        assert.ok(seen.left + seen.width <= client.width, `${where} inside`);
                        if (row.kind === 'Label') continue;
                        assert.equal(
                            seen.width,
                            at(row.left + row.width) - at(row.left),
                            `${where} width`,
                        );
                        assert.equal(
                            seen.height,
                            at(row.top + row.height) - at(row.top),
                            `${where} height`,
                        );
                        assert.ok(
                            seen.width >= targetSize && seen.height >= targetSize,
                            `${where} size`,
                        );
                        if (row.kind === 'Edit') {
                            assert.ok(
                                parseFloat(seen.font) >= fieldFontHeight,
                                `${where} font ${seen.font}`,
                            );
                        }
                    }
                    await page.screenshot({ path: join(artifacts(), `${screen}-${kind}.png`) });
                }
                // The order box's OK and the answer menu's command: a finger's size too.
                await page.setViewport(touchViewport(first[1], first[2]));
                const size = (id) =>
                    page.$eval(`#${id}`, (element) => {
                        const { width, height } = element.getBoundingClientRect();
                        return { width, height };
                    });
                await setFields(page, '7', '8');
                await clickButton1(page);
                const ok = await size('BoxOk');
                await pressKey(page, 'Enter'); // closes the box
                await settle(page);
                await page.click('#Label5', { button: 'right' });
                const command = await size('CopyCommand');
                await pressKey(page, 'Escape');
                for (const [id, { width, height }] of [
                    ['BoxOk', ok],
                    ['CopyCommand', command],
                ]) {
                    assert.ok(
                        width >= targetSize && height >= targetSize,
                        `${id} ${width} × ${height}`,
                    );
                }
                // A finger's tap presses (where the driver has no touch, a click).
                await setFields(page, '13', '3');
                if (emulatesTouch(browser)) await page.tap('#Button1');
                else await page.click('#Button1');
                await settle(page);
                assert.equal((await windowState(page)).label5, '286');
                // A phone with a notch, upright and turned sideways (only Chromium's driver can
                // emulate its safe-area insets): the window stays clear of them, and the page
                // scrolls far enough to bring its bottom above the home indicator.
                if (emulatesTouch(browser)) {
                    const session = await page.createCDPSession();
                    for (const [[, width, height], insets] of [
                        [screens[0], { top: 47, left: 0, right: 0, bottom: 34 }],
                        [screens[1], { top: 0, left: 47, right: 47, bottom: 21 }],
                    ]) {
                        await page.setViewport(touchViewport(width, height));
                        await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
                        await settle(page);
                        const placed = await page.evaluate(() => {
                            const { left, right, top, bottom } = document
                                .getElementById('Form2')
                                .getBoundingClientRect();
                            return {
                                left,
                                right,
                                top,
                                bottom,
                                scrollHeight: document.documentElement.scrollHeight,
                            };
                        });
                        const where = `${width} × ${height}`;
                        assert.ok(placed.top >= insets.top, `${where}: under the notch's top`);
                        assert.ok(
                            placed.left >= insets.left && placed.right <= width - insets.right,
                            `${where}: beside it`,
                        );
                        assert.ok(
                            placed.scrollHeight >= placed.bottom + insets.bottom,
                            `${where}: above the indicator`,
                        );
                    }
                    await session.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
                }
                assertNoProblems();
            } finally {
                await close();
            }
        });

        it('draws the whole window on a phone upright and on its side, a tablet and a desktop', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
            await waitForModule(page);
            const folder = resolve(
                process.env.VESSMAR_ARTIFACTS ?? join(here, '../../build-web/test-output'),
            );
            mkdirSync(folder, { recursive: true });
            for (const [name, width, height] of [
                ['portrait', 360, 640],
                ['landscape', 640, 360],
                ['tablet', 1024, 768],
                ['desktop', 1280, 800],
            ]) {
                await page.setViewport({ width, height });
                const seen = await page.evaluate(() => {
                    const client = document.getElementById('Form2').getBoundingClientRect();
                    return {
                        viewport: [innerWidth, innerHeight],
                        scrollWidth: document.documentElement.scrollWidth,
                        left: client.left,
                        right: client.right,
                        bottom: client.bottom,
                    };
                });
                assert.deepEqual(seen.viewport, [width, height], name);
                assert.ok(seen.scrollWidth <= width, `${name}: scrollWidth ${seen.scrollWidth}`);
                assert.ok(seen.left >= 0 && seen.right <= width && seen.bottom <= height, name);
                await page.screenshot({
                    path: join(folder, `${name}-${width}x${height}-${kind}.png`),
                });
            }
            assertNoProblems();
            await close();
        });

        it('does not grow the module memory over 1,000 mixed presses', async () => {
            const { page, assertNoProblems, close } = await openPage(browser, site.url);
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
            assertNoProblems();
            await close();
        });

        it('fetches the module with its glue as it paints, and opens offline after the first visit', async () => {
            const ownSite = await serveSite(siteFolder);
            const { page, assertNoProblems, close } = await openPage(browser, ownSite.url);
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
            assertNoProblems();
            await close();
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
                const { page, context, assertNoProblems, close } = await openPage(
                    browser,
                    ownSite.url,
                );
                let notices = null;
                try {
                    // An active worker takes every navigation that starts after it (it does not
                    // claim the tab that installed it).
                    await page.evaluate(async () => {
                        await navigator.serviceWorker.ready;
                    });
                    // Under the worker, in a tab of its own: the notices from the server, not the
                    // page. A text names no icon: the browser may ask for /favicon.ico, which the
                    // site does not have (404); nothing else is reported. A late request for the
                    // icon, after the server has stopped, fails in that tab alone.
                    notices = await openPage(browser, `${ownSite.url}NOTICES.txt`, { context });
                    const shown = await notices.page.evaluate(() => ({
                        text: document.body.textContent.trim().slice(0, 40),
                        page: document.getElementById('Button1') !== null,
                    }));
                    assert.deepEqual(shown, { text: 'The notices of the module.', page: false });
                    assert.ok(
                        notices.problems.every((problem) => /status of 404/.test(problem)),
                        JSON.stringify(notices.problems),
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
                    assertNoProblems();
                } finally {
                    await notices?.close();
                    await close();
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
            const copies = [];
            for (const scope of scopes) {
                const opened = await openPage(browser, scope, { context: copies[0]?.context });
                await workerActivated(opened.page);
                copies.push({ ...opened, scope });
            }
            const [first] = copies;
            const cacheNames = async () => (await first.page.evaluate(() => caches.keys())).sort();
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
                        const registration = await navigator.serviceWorker.getRegistration(scope);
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
                    ...oldNames.filter((name) => scopes.slice(i + 1).includes(cacheScope(name))),
                    ...legacy.slice(i + 1),
                ];
                const names = (await other.evaluate(() => caches.keys())).sort();
                assert.deepEqual(names, expected.sort(), `after ${scope}`);
                closed.push(copies[i]);
                copies[i] = {
                    ...(await openPage(browser, scope, { context: first.context })),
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
            await first.close();
            for (const folder of Object.values(folders)) {
                rmSync(folder, { recursive: true, force: true });
            }
        });

        it('served by scripts/run.sh --web: sends the host headers and refuses to be framed', async () => {
            // Whether the page, framed by itself, is reached in its frame.
            const framesItself = (page) =>
                page.evaluate(async () => {
                    const frame = document.createElement('iframe');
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
            const plain = await openPage(browser, site.url);
            assert.equal(await framesItself(plain.page), true, 'framed without the headers');
            plain.assertNoProblems();
            await plain.close();

            // WebKit's driver reports no console: its copy of main.js carries the probe.
            const hosted = await serveAsRunSh(siteFolder, { probe: kind === 'webkit' });
            const { page, problems, close } = await openPage(browser, hosted.url);
            try {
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
                // Nothing but the refused frame and the refused plain address is reported.
                assert.deepEqual(
                    problems.filter(
                        (problem) =>
                            !/frame-ancestors|require-trusted-types-for|'TrustedScriptURL'/i.test(
                                problem,
                            ),
                    ),
                    [],
                );
            } finally {
                await close();
                await hosted.stop();
            }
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
                        cut(folder, 'vessmar.wasm', (bytes) =>
                            bytes.subarray(0, bytes.length >> 1),
                        ),
                ],
            ];
            for (const [fault, make] of faults) {
                const folder = mkdtempSync(join(tmpdir(), 'vessmar-site-'));
                cpSync(siteFolder, folder, { recursive: true });
                make(folder);
                const ownSite = await serveSite(folder);
                const { page, problems, close } = await openPage(browser, ownSite.url);
                try {
                    await page.waitForFunction(() => !document.getElementById('Failure').hidden, {
                        polling: 100,
                    });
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
                    assert.deepEqual(await windowState(page), { ...before, focus: 'Edit2' }, fault);
                    await pressKey(page, 'End');
                    await page.keyboard.type('1');
                    assert.equal((await windowState(page)).k, `${before.k}1`, fault);
                    // Every problem is the page's own file failing, none a request elsewhere.
                    assert.deepEqual(
                        problems.filter((problem) => problem.startsWith('request to another')),
                        [],
                        fault,
                    );
                } finally {
                    await close();
                    await ownSite.stop();
                    rmSync(folder, { recursive: true, force: true });
                }
            }

            // Without JavaScript (Chromium's driver can turn it off), the <noscript> says so.
            if (kind === 'chromium') {
                const { page, assertNoProblems, close } = await openPage(browser, site.url, {
                    javaScript: false,
                });
                const shown = await failureShown(page);
                assert.match(shown.text ?? '', /JavaScript.*Safari 16/);
                assert.ok(shown.below);
                assertNoProblems();
                await close();
            }
        });
    });
}
