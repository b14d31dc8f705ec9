// Where the window's components stand in every engine with a mouse: at 1:1 as the layout
// table (page.json) says, and the whole window on a phone's, a tablet's and a desktop's
// viewport, with screenshots of each (on a touch screen: touch.test.mjs).
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { artifactsFolder, readLayout, waitForModule, withPage } from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// The layout table's rows (name, kind, rectangle), from the page.json that the build
// wrote.
function layoutTable() {
    const rows = {};
    for (const { name, kind, rect } of readLayout().components) rows[name] = { kind, ...rect };
    return rows;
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

await describeEachBrowser('layout', (suite) => {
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
                // A desktop's pointer: the touch layout's rules are not applied.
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
                assert.equal(await page.title(), readLayout().window.caption);
            },
        );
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
