// Where the window's components stand in every engine: at 1:1 as the layout table
// (page.json) says, larger on a touch screen by the table's touch rule at four sizes, and
// the whole window on a phone, a tablet and a desktop, with screenshots of each.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
    artifactsFolder,
    clickButton1,
    drawAsOnTouchScreen,
    emulatesTouch,
    pressKey,
    readLayout,
    setFields,
    settle,
    touchViewport,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// The layout table's rows (name, kind, rectangle), from the page.json that the build
// wrote.
function layoutTable() {
    const rows = {};
    for (const { name, kind, rect } of readLayout().components) rows[name] = { kind, ...rect };
    return rows;
}

// The resolution of the touch screen rule's steps (page.json's touch.widthSteps or
// heightSteps: [side from which on, resolution]) for a viewport's side.
const stepAt = (steps, side) => steps.filter(([from]) => from <= side).at(-1)[1];

// A design value at the touch screen's resolution `dpi` (of `designDpi`): the layout's
// scaling rule, to the nearest whole pixel with halves away from zero, in exact integers.
const scaleForTouch = (value, dpi, designDpi) =>
    Math.floor((2 * value * dpi + designDpi) / (2 * designDpi));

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

await describeEachBrowser('layout and touch', (suite) => {
    const { kind } = suite;

    it('places every component as the layout table says, at 1:1 with a mouse', async () => {
        const rows = layoutTable();
        await withPage(
            suite.browser,
            suite.site.url,
            { viewport: { width: 1280, height: 800 } },
            async ({ page }) => {
                await page.evaluate(() => document.fonts.ready);
                const measured = await measureWindow(page);
                // A desktop's pointer: touch.css is not applied.
                assert.equal(measured.coarse, false);
                await page.screenshot({ path: join(artifactsFolder(), `desktop-${kind}.png`) });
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
            },
        );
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
        const options = { viewport: touchViewport(first[1], first[2]) };
        await withPage(suite.browser, suite.site.url, options, async ({ page }) => {
            await drawAsOnTouchScreen(suite.browser, page);
            await waitForModule(page);
            // Pinch zoom stays the user's.
            const viewportMeta = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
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
                if (emulatesTouch(suite.browser))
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
                await page.screenshot({ path: join(artifactsFolder(), `${screen}-${kind}.png`) });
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
            if (emulatesTouch(suite.browser)) await page.tap('#Button1');
            else await page.click('#Button1');
            await settle(page);
            assert.equal((await windowState(page)).label5, '286');
            // A phone with a notch, upright and turned sideways (only Chromium's driver can
            // emulate its safe-area insets): the window stays clear of them, and the page
            // scrolls far enough to bring its bottom above the home indicator.
            if (emulatesTouch(suite.browser)) {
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
        });
    });

    it('draws the whole window on a phone upright and on its side, a tablet and a desktop', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            const folder = artifactsFolder();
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
        });
    });
});
