// Copying the answer in every engine: by the answer's menu in each of its ways and by
// Ctrl+C, through the Clipboard API, without it and when it refuses, and by selecting the
// answer on a touch screen. Ctrl+C on the button and in a field are the behaviour table's
// copy and fieldcopy rows (behaviour.test.mjs).
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    clickButton1,
    clipboardText,
    copyToClipboard,
    longPress,
    pressKey,
    setFields,
    settle,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

await describeEachBrowser('copying', (suite) => {
    const { kind } = suite;

    it('copies the answer as shown: Kopiera on Label5, Ctrl+C on the button', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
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

            // Esc gives the focus back to the field that had it, and to the button from the
            // page around the window, so that a screen reader has a place to name.
            for (const [from, to] of [
                ['Edit2', 'Edit2'],
                ['the page', 'Button1'],
            ]) {
                if (from === 'the page') await page.mouse.click(2, 2);
                else await page.focus(`#${from}`);
                await page.click('#Label5', { button: 'right' });
                await settle(page);
                await pressKey(page, 'Escape');
                assert.equal((await menu()).focus, to, `Esc from ${from}`);
            }

            // Ctrl+C on the button and in a field are replayed from the behaviour table.
        });
    });

    it('copies the answer by the Clipboard API, without it, and by selecting it on touch', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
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
        });

        // A mouse keeps the desktop's label: nothing of the answer is selectable by a
        // press, and the page's own menu opens (above). On a touch screen (Chromium's driver
        // alone emulates one) a long press is the system's: the page's menu stays shut,
        // nothing is selected before an answer, and afterwards the whole answer at once,
        // which the system's Copy copies (as Ctrl+C copies a selection).
        const touch = kind === 'chromium';
        const viewport = { width: 360, height: 640, isMobile: touch, hasTouch: touch };
        await withPage(suite.browser, suite.site.url, { viewport }, async (phone) => {
            const { page } = phone;
            await waitForModule(page);
            await page.evaluate(() => document.activeElement.blur());
            const seen = () =>
                page.evaluate(() => ({
                    coarse: matchMedia('(pointer: coarse)').matches,
                    select: getComputedStyle(document.getElementById('Label5')).userSelect,
                    selected: getSelection().toString(),
                    menu: !document.getElementById('AnswerMenu').hidden,
                }));
            const before = await seen();
            assert.equal(before.coarse, touch);
            if (!touch) {
                await setFields(page, '170', '85');
                await clickButton1(page);
                assert.notEqual((await seen()).select, 'all', 'a label, with a mouse');
                return;
            }
            assert.equal(await longPress(page, '#Label5'), 'touch');
            assert.deepEqual(await seen(), before, 'vänta!: nothing selected, no menu');

            await setFields(page, '170', '85');
            await clickButton1(page);
            await copyToClipboard(page, 'earlier');
            await page.evaluate(() => document.activeElement.blur());
            assert.equal(await longPress(page, '#Label5'), 'touch');
            const pressed = await seen();
            assert.equal(pressed.select, 'all');
            assert.equal(pressed.menu, false, "no menu of the page's");
            assert.equal(pressed.selected, '9,14484184513155E49', 'the whole answer');
            await pressKey(page, 'KeyC', ['Control']);
            assert.equal(await clipboardText(page), '9,14484184513155E49');
        });
    });
});
