// The window on a touch screen, in every engine at each of the touch screens' sizes: every
// component where the touch layout of page.json puts it (form/touchlayout.h), fingers'
// targets, text sizes, no sideways scroll and no scroll the window does not need, the
// safe areas; the boxes, the refusal hint and the answer's menu at a finger's size on a
// phone; a screenshot of each. (The failure in Label5's place on a phone on its side:
// module.test.mjs.)
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
    artifactsFolder,
    drawAsOnTouchScreen,
    emulatesTouch,
    pressKey,
    readLayout,
    setFields,
    settle,
    waitForModule,
    windowState,
    withPage,
} from './support/harness.mjs';
import { touchScreens, touchScreenViewport } from './support/screens.mjs';
import { describeEachBrowser } from './support/suite.mjs';

// Rounding of the engines' layout (Firefox's sixtieths of a pixel, fonts' line boxes).
const slack = 0.6;

// A font size of the touch layout in CSS px (touchFontPixels in form/touchlayout.h): its
// least, or its share of the viewport's shorter side up to its most; never under its floor.
function fontPixels({ least, perViewport, most }, floor, rem, shorterSide) {
    let size = (least * rem) / 100;
    if (perViewport !== undefined)
        size = Math.min(Math.max((perViewport * shorterSide) / 10000, size), (most * rem) / 100);
    return Math.max(size, floor);
}

// The page as drawn: the viewport, a rem, how far the document scrolls, whether the
// pointer is coarse, and the window's and each component's rectangle (in the document's
// coordinates) and font size.
function measure(page) {
    return page.evaluate(() => {
        const place = (element) => {
            const rect = element.getBoundingClientRect();
            return {
                left: rect.left + scrollX,
                top: rect.top + scrollY,
                right: rect.right + scrollX,
                bottom: rect.bottom + scrollY,
                width: rect.width,
                height: rect.height,
                font: parseFloat(getComputedStyle(element).fontSize),
            };
        };
        const components = {};
        for (const element of document.querySelectorAll('#Form2 > .Line > [id]'))
            components[element.id] = place(element);
        return {
            width: innerWidth,
            height: innerHeight,
            // Less a scrollbar where the engine draws one beside the page (Firefox's).
            clientWidth: document.documentElement.clientWidth,
            rem: parseFloat(getComputedStyle(document.documentElement).fontSize),
            scrollWidth: document.documentElement.scrollWidth,
            scrollHeight: document.documentElement.scrollHeight,
            coarse: matchMedia('(pointer: coarse)').matches,
            form: place(document.getElementById('Form2')),
            components,
        };
    });
}

// Every check of the touch layout on the page as measured at `screen`.
function checkLayout(seen, screen, { touch, lines, components }) {
    const [name] = screen;
    const expected = touchScreenViewport(screen);
    assert.deepEqual([seen.width, seen.height], [expected.width, expected.height], name);
    const across = seen.clientWidth;
    assert.ok(seen.scrollWidth <= across, `${name}: scrolls sideways (${seen.scrollWidth})`);

    // The window: as wide as the screen up to its widest, at least as high, and nothing
    // below it that the document scrolls to; where it fits, no scroll at all.
    const { form, rem } = seen;
    const px = (hundredths) => (hundredths * rem) / 100;
    const width = Math.min(across, px(touch.maxWidth));
    assert.ok(Math.abs(form.width - width) <= slack, `${name}: ${form.width} wide, not ${width}`);
    assert.ok(form.left >= -slack && form.right <= across + slack, `${name}: window inside`);
    assert.ok(form.height >= seen.height - slack, `${name}: the window fills the height`);
    assert.ok(seen.scrollHeight <= Math.ceil(form.bottom), `${name}: below the window`);
    if (form.height <= seen.height + slack)
        assert.ok(seen.scrollHeight <= seen.height, `${name}: scrolls ${seen.scrollHeight}`);

    // Every component inside the window's padding, the lines in reading order one under
    // the other, each line's components side by side or wrapped under each other.
    const pad = px(touch.padding);
    const inside = {
        left: form.left + pad - slack,
        right: form.right - pad + slack,
        top: form.top + pad - slack,
        bottom: form.bottom - pad + slack,
    };
    const rect = (index) => seen.components[components[index].name];
    let above = null;
    for (const [number, line] of lines.entries()) {
        const rects = line.components.map(rect);
        for (const [i, r] of rects.entries()) {
            const where = `${name} ${components[line.components[i]].name}`;
            assert.ok(r.left >= inside.left && r.right <= inside.right, `${where} inside`);
            assert.ok(r.top >= inside.top && r.bottom <= inside.bottom, `${where} inside`);
            if (i > 0) {
                const before = rects[i - 1];
                const beside = r.left >= before.right + px(touch.columnGap) - slack;
                assert.ok(beside || r.top >= before.bottom - slack, `${where} after its left`);
            }
        }
        const top = Math.min(...rects.map((r) => r.top));
        const bottom = Math.max(...rects.map((r) => r.bottom));
        if (above !== null)
            assert.ok(top >= above + px(touch.lineGap) - slack, `${name} line ${number + 1}`);
        above = bottom;
    }
    // The free height below the answer's line: the last line at the window's bottom.
    if (form.height <= seen.height + slack)
        assert.ok(inside.bottom - above <= 2 * slack + 1, `${name}: free height left below`);

    // Fonts as the layout says; fingers' targets; the answer the largest text.
    const shorterSide = Math.min(seen.width, seen.height);
    for (const row of touch.rows) {
        const r = seen.components[row.name];
        const where = `${name} ${row.name}`;
        const font = fontPixels(row.font, row.leastPixels, rem, shorterSide);
        assert.ok(Math.abs(r.font - font) <= 0.1, `${where} font ${r.font} against ${font}`);
        if (row.target) {
            assert.ok(r.width >= touch.targetSize, `${where} width ${r.width}`);
            const height = Math.max(touch.targetSize, px(touch.targetHeight));
            assert.ok(Math.abs(r.height - height) <= slack, `${where} height ${r.height}`);
            assert.ok(r.font >= 16, `${where} font ${r.font}`);
        }
        const component = components.find((c) => c.name === row.name);
        if (component.kind === 'Edit')
            assert.ok(Math.abs(r.width - px(row.width)) <= slack, `${where} width ${r.width}`);
        else if (row.width > 0) assert.ok(r.width >= px(row.width) - slack, `${where} width`);
    }
    const answer = seen.components.Label5.font;
    assert.ok(answer >= 24, `${name}: the answer's font ${answer}`);
    for (const [other, r] of Object.entries(seen.components))
        assert.ok(r.font <= answer, `${name}: ${other}'s font ${r.font} over the answer's`);
}

await describeEachBrowser('the window on a touch screen', { coarsePointer: true }, (suite) => {
    const { kind } = suite;

    it('lays the window out for a finger at every touch screen size', async (t) => {
        const layout = readLayout();
        const folder = artifactsFolder();
        const phone = touchScreens.find(([name]) => name === '360x640');
        const options = { viewport: touchScreenViewport(phone) };
        await withPage(suite.browser, suite.site.url, options, async ({ page }) => {
            await drawAsOnTouchScreen(suite.browser, page);
            await waitForModule(page);
            await page.evaluate(() => document.fonts.ready);
            // Pinch zoom stays the user's.
            const viewportMeta = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
            assert.doesNotMatch(viewportMeta, /maximum-scale|user-scalable/);
            for (const screen of touchScreens) {
                try {
                    await page.setViewport(touchScreenViewport(screen));
                } catch (error) {
                    // MiniBrowser's window has a least width (its toolbar's, 290 px here), and
                    // no zoom its driver can set: those screens are left to the other engines.
                    if (kind !== 'webkit' || !/viewport cannot be/.test(error.message)) throw error;
                    t.diagnostic(`${screen[0]} not tried: ${error.message}`);
                    continue;
                }
                await settle(page);
                const seen = await measure(page);
                if (emulatesTouch(suite.browser)) assert.ok(seen.coarse, `${screen[0]}: coarse`);
                await page.screenshot({ path: join(folder, `touch-${screen[0]}-${kind}.png`) });
                checkLayout(seen, screen, layout);
            }
        });
    });

    it('shows the boxes, the hint and the menu at a finger size on a phone', async () => {
        const { touch } = readLayout();
        const folder = artifactsFolder();
        const phone = touchScreens.find(([name]) => name === '360x640');
        const viewport = touchScreenViewport(phone);
        await withPage(suite.browser, suite.site.url, { viewport }, async ({ page }) => {
            await drawAsOnTouchScreen(suite.browser, page);
            await waitForModule(page);
            // What is shown: inside the viewport, text a finger's reader reads, and a
            // control (the box's OK, the menu's command) a finger's target.
            const shown = (id, control) =>
                page.evaluate(
                    (ids) =>
                        ids.map((one) => {
                            const element = document.querySelector(one);
                            const { left, right, width, height } = element.getBoundingClientRect();
                            const font = parseFloat(getComputedStyle(element).fontSize);
                            return { one, left, right, width, height, font };
                        }),
                    [id, control].filter((one) => one !== undefined),
                );
            const check = (measured, what) => {
                for (const { one, left, right, width, height, font } of measured) {
                    const where = `${what} ${one}`;
                    assert.ok(left >= 0 && right <= viewport.width, `${where} inside`);
                    assert.ok(font >= 16, `${where} font ${font}`);
                    if (one !== measured[0].one)
                        assert.ok(width >= touch.targetSize && height >= touch.targetSize, where);
                }
            };

            // The order box (k above n), closed by its OK.
            await setFields(page, '7', '8');
            await page.click('#Button1');
            await settle(page);
            assert.notEqual((await windowState(page)).box, null, 'the order box is open');
            check(await shown('#Box', '#BoxOk'), 'the order box');
            check(await shown('#BoxText'), 'the order box');
            await page.screenshot({ path: join(folder, `touch-box-${kind}.png`) });
            await pressKey(page, 'Enter');
            await settle(page);

            // A tap on the button presses (where the driver has touch, Chromium's).
            await setFields(page, '13', '3');
            if (kind === 'chromium') await page.tap('#Button1');
            else await page.click('#Button1');
            await settle(page);
            assert.equal((await windowState(page)).label5, '286');

            // The refusal hint under a field.
            await page.click('#Edit1');
            await page.keyboard.type('a');
            check(await shown('#Hint'), 'the hint');
            await page.screenshot({ path: join(folder, `touch-hint-${kind}.png`) });

            // The answer's menu.
            await page.click('#Label5', { button: 'right' });
            check(await shown('#AnswerMenu', '#CopyCommand'), 'the menu');
            await pressKey(page, 'Escape');

            // A phone with a notch, upright and turned sideways (only Chromium's driver can
            // emulate its safe-area insets): every component clear of them.
            if (kind !== 'chromium') return;
            const session = await page.createCDPSession();
            for (const [name, insets] of [
                ['390x844', { top: 47, left: 0, right: 0, bottom: 34 }],
                ['844x390', { top: 0, left: 47, right: 47, bottom: 21 }],
            ]) {
                const screen = touchScreens.find(([one]) => one === name);
                await page.setViewport(touchScreenViewport(screen));
                await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
                await settle(page);
                const seen = await measure(page);
                for (const [id, r] of Object.entries(seen.components)) {
                    const where = `${name} ${id}`;
                    assert.ok(r.top >= insets.top, `${where}: under the notch`);
                    assert.ok(r.left >= insets.left, `${where}: beside it`);
                    assert.ok(r.right <= seen.width - insets.right, `${where}: beside it`);
                    assert.ok(r.bottom <= seen.scrollHeight - insets.bottom, `${where}: indicator`);
                }
            }
            await session.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
        });
    });
});
