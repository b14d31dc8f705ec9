// The page's typing in every engine, driven with real clicks, keys and paste, beyond the
// behaviour table (behaviour.test.mjs, which replays the start, clicks, keys, the default
// button's look and a change of language): typed and pasted text by other means, the
// refusal hint and a click through it.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    clickButton1,
    copyToClipboard,
    pressKey,
    readLayout,
    setFields,
    settle,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// The hint's texts, as the program has them (form/texts.h).
const { texts } = readLayout();

await describeEachBrowser('input and focus', (suite) => {
    const { kind } = suite;

    it('takes typed digits only, and pasted text as it is', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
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
                text: `${texts.refusalHintTitle}\n${texts.refusalHintBody}`,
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
        });
    });

    it('lets a click on the right edge of "Beräkna" through while the hint shows', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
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
        });
    });
});
