// The order box and the error box in every engine: modal and centred, the window behind
// inert. Closing them every way, the focus afterwards and two overflows in a row are the
// behaviour table's close and press rows (behaviour.test.mjs).
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    readLayout,
    clickButton1,
    setFields,
    settle,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

const orderText = readLayout().texts.orderMessage;
const overflowText = 'Floating point overflow.';

await describeEachBrowser('boxes', (suite) => {
    // Every way of closing a box, the focus back on the button and two overflows in a row
    // are replayed from the behaviour table; here, where a box stands and the window
    // behind it.
    it('shows each box modal and centred, the window behind it inert', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            for (const [n, k, text] of [
                ['7', '8', orderText],
                ['171', '0', overflowText],
            ]) {
                await setFields(page, n, k);
                const state = await clickButton1(page);
                assert.equal(state.box?.text, text);
                assert.equal(state.focus, 'BoxOk', text);
                const geometry = await page.evaluate(() => {
                    const box = document.getElementById('Box').getBoundingClientRect();
                    return {
                        dx: box.left + box.width / 2 - innerWidth / 2,
                        dy: box.top + box.height / 2 - innerHeight / 2,
                        modal: document.getElementById('Box').matches(':modal'),
                    };
                });
                assert.ok(Math.abs(geometry.dx) <= 1 && Math.abs(geometry.dy) <= 1, text);
                assert.ok(geometry.modal, text);
                // The window behind is inert: a click on Edit1 does not reach it.
                await page.mouse.click(70, 40);
                assert.notEqual((await windowState(page)).focus, 'Edit1', text);
                await page.focus('#BoxOk');
                await page.click('#BoxOk');
                await settle(page);
                assert.equal((await windowState(page)).box, null, text);
            }
        });
    });
});
