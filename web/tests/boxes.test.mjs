// The order box and the error box in every engine: modal and centred, closed every way
// with the focus back on the button, and two overflows in a row before an answer.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    clickButton1,
    pressKey,
    setFields,
    settle,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

const title = 'n över k';
const orderText = 'k får inte var större än n';
const overflowText = 'Floating point overflow.';

await describeEachBrowser('boxes', (suite) => {
    it('shows each box modal and centred, closes it every way and returns the focus', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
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
        });
    });
});
