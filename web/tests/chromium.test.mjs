// What only Chromium reports or can drive: the accessibility tree a screen reader gets,
// whether the page can be installed as an app, an input method's compositions, and keys
// of other keyboard layouts.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import {
    clickButton1,
    clipboardText,
    copyToClipboard,
    pressKey,
    readLayout,
    setFields,
    settle,
    waitForModule,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// The value of an accessibility node's property (name, description, role) or of one of
// its listed properties (live, ...).
function axValue(node, key) {
    if (node[key]) return node[key].value;
    return node.properties?.find((property) => property.name === key)?.value.value;
}

await describeEachBrowser('only Chromium reports or drives', { engines: ['chromium'] }, (suite) => {
    it('gives screen readers named fields, a live answer and described boxes', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            const session = await page.createCDPSession();
            const tree = async () => (await session.send('Accessibility.getFullAXTree')).nodes;

            let nodes = await tree();
            const fields = nodes.filter((node) => axValue(node, 'role') === 'textbox');
            assert.deepEqual(
                fields.map((node) => axValue(node, 'name')),
                ['n', 'k'],
            );
            const live = nodes.filter((node) => axValue(node, 'live') === 'polite');
            assert.ok(live.length >= 1, 'a polite live region');
            const button = nodes.find((node) => axValue(node, 'role') === 'button');
            assert.equal(axValue(button, 'name'), 'Beräkna');

            // The live region holds what the press announces: the answer with its label.
            await setFields(page, '13', '3');
            await clickButton1(page);
            await new Promise((done) => setTimeout(done, 100)); // the live region's tick
            nodes = await tree();
            const byId = new Map(nodes.map((node) => [node.nodeId, node]));
            const answer = nodes.find(
                (node) =>
                    axValue(node, 'live') === 'polite' &&
                    node.childIds?.some(
                        (id) => axValue(byId.get(id) ?? {}, 'name')?.trim() === 'Svar: 286',
                    ),
            );
            assert.ok(answer, 'the live region holds the announcement');

            for (const [n, k, text] of [
                ['7', '8', readLayout().texts.orderMessage],
                ['171', '0', 'Floating point overflow.'],
            ]) {
                await setFields(page, n, k);
                await clickButton1(page);
                nodes = await tree();
                const dialog = nodes.find((node) => axValue(node, 'role') === 'dialog');
                assert.ok(dialog, text);
                assert.equal(axValue(dialog, 'name'), readLayout().texts.applicationTitle);
                assert.equal(axValue(dialog, 'modal'), true);
                // The box's text describes its OK button, which has the focus.
                const ok = nodes.find(
                    (node) => axValue(node, 'role') === 'button' && axValue(node, 'name') === 'OK',
                );
                assert.equal(axValue(ok, 'description'), text);
                assert.equal(axValue(ok, 'focused'), true, text);
                await page.click('#BoxOk');
                await settle(page);
            }
        });
    });

    it('takes back a composition that ends in anything but digits', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            const session = await page.createCDPSession();
            const field = () =>
                page.evaluate(() => ({
                    k: document.getElementById('Edit2').value,
                    hint: !document.getElementById('Hint').hidden,
                }));
            // Composes `text`, then commits it, as an input method does.
            const compose = async (text) => {
                await session.send('Input.imeSetComposition', {
                    text,
                    selectionStart: text.length,
                    selectionEnd: text.length,
                });
                await session.send('Input.insertText', { text });
            };
            await page.click('#Edit2');
            await pressKey(page, 'KeyA', ['Control']);
            await page.keyboard.type('12');
            for (const [text, k, hint] of [
                ['\u56db', '12', true], // a CJK numeral
                ['x', '12', true], // a phone's keyboard composes Latin letters too
                ['45', '1245', false],
            ]) {
                await compose(text);
                assert.deepEqual(await field(), { k, hint }, text);
            }
        });
    });

    it('copies with Ctrl and the key the layout writes C with, or that stands at C', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            const session = await page.createCDPSession();
            await setFields(page, '13', '3');
            await clickButton1(page);
            for (const [key, code, copies] of [
                ['c', 'KeyI', true], // Dvorak's C
                ['j', 'KeyC', false], // Dvorak's J, where QWERTY has C
                ['\u0441', 'KeyC', true], // a Russian layout's es
                ['\u043c', 'KeyV', false], // its em
                ['C', 'KeyC', false], // Ctrl+Shift+C copies nothing
            ]) {
                await copyToClipboard(page, 'earlier');
                await page.focus('#Button1');
                const shift = key === 'C';
                for (const type of ['rawKeyDown', 'keyUp']) {
                    await session.send('Input.dispatchKeyEvent', {
                        type,
                        key,
                        code,
                        modifiers: shift ? 2 | 8 : 2, // Ctrl (and Shift)
                        windowsVirtualKeyCode: 0x43,
                    });
                }
                const expected = copies ? '286' : 'earlier';
                assert.equal(await clipboardText(page), expected, `${key} ${code}`);
            }
        });
    });

    it('can be installed as an app', async () => {
        // Not in a private context, where Chromium installs nothing.
        await withPage(suite.browser, suite.site.url, { ownContext: false }, async ({ page }) => {
            await waitForModule(page);
            await page.evaluate(() => navigator.serviceWorker.ready);
            const session = await page.createCDPSession();
            const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, []);
            const manifest = await session.send('Page.getAppManifest');
            assert.deepEqual(manifest.errors, []);
            // As Chromium's parser reads it: one window for the app, the install dialog's
            // description and screenshots (a phone's, narrow, and a desktop's, wide, each
            // image of the size it declares), and a shortcut for each worked question.
            const app = manifest.manifest;
            assert.equal(app.launchHandler.clientMode, 'kFocusExisting');
            assert.ok(app.description.length > 0);
            const screenshots = await page.evaluate(
                (shots) =>
                    Promise.all(
                        shots.map(async ({ image, formFactor }) => {
                            const shown = new Image();
                            shown.src = image.url;
                            await shown.decode();
                            const sizes = `${shown.naturalWidth}x${shown.naturalHeight}`;
                            return { formFactor, sizes, declared: image.sizes };
                        }),
                    ),
                app.screenshots,
            );
            assert.deepEqual(
                screenshots.map(({ formFactor, sizes, declared }) => [
                    formFactor,
                    sizes === declared,
                ]),
                [
                    ['kNarrow', true],
                    ['kWide', true],
                ],
            );
            const [narrow, wide] = screenshots.map(({ sizes }) => sizes.split('x').map(Number));
            assert.ok(narrow[0] < narrow[1] && wide[0] > wide[1], JSON.stringify(screenshots));
            assert.deepEqual(
                app.shortcuts.map(({ name, url }) => ({ name, url })),
                readLayout().workedQuestions.map(({ name, address }) => ({
                    name,
                    url: new URL(address, suite.site.url).href,
                })),
            );
        });
    });
});
