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
import { loadCalculation } from './support/module.mjs';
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

// The class of screen the touch layout gives a viewport of width × height CSS px: a
// tablet's, a short screen's (a phone's sizes, the button's and the answer's lines beside
// the fields') or a phone's.
function screenClass({ tablet, short }, width, height) {
    if (width >= tablet.leastWidth && height >= tablet.leastHeight) return 'tablet';
    if (height <= short.mostHeight && width >= short.leastWidth) return 'short';
    return 'phone';
}

// The longest answers of each kind, computed by the calculation itself over every n and k
// that give an answer (n from 1 to 170, the largest whose factorial is a Double, and k
// down to n - 170; n below 1 gives no other answers, as its factorial is 1): a scientific
// one with a two-digit exponent, one with a negative exponent, the longest fraction
// without one and the longest whole number. [kind, n, k, the answer with "." for its
// decimal symbol].
async function longestAnswers() {
    const calc = await loadCalculation();
    const kinds = [
        ['exponent', /E\d\d$/],
        ['negative exponent', /E-/],
        ['fraction', /^\d+\.\d+$/],
        ['whole number', /^\d+$/],
    ];
    const longest = new Map();
    for (let n = 1; n <= 170; ++n) {
        for (let k = n - 170; k <= n; ++k) {
            const { kind, label5 } = calc.press(String(n), String(k), '.');
            const [name] = kinds.find(([, pattern]) => pattern.test(label5)) ?? [];
            if (kind === 'answer' && name && label5.length > (longest.get(name)?.[3].length ?? 0))
                longest.set(name, [name, String(n), String(k), label5]);
        }
    }
    assert.equal(longest.size, kinds.length, 'an answer of every kind');
    return [...longest.values()];
}
const answers = await longestAnswers();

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
        const lines = [...document.querySelectorAll('#Form2 > .Line')].map(place);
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
            lines,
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
    const kind = screenClass(touch, seen.width, seen.height);
    const size = kind === 'tablet' ? 'tablet' : 'phone';
    const window = touch[size];

    // The window: as wide as the screen up to its widest, at least as high, and nothing
    // below it that the document scrolls to; where it fits, no scroll at all.
    const { form, rem } = seen;
    const px = (hundredths) => (hundredths * rem) / 100;
    const gap = (hundredths) => Math.max(touch.targetGap, px(hundredths));
    const width = Math.min(across, px(window.maxWidth));
    assert.ok(Math.abs(form.width - width) <= slack, `${name}: ${form.width} wide, not ${width}`);
    assert.ok(form.left >= -slack && form.right <= across + slack, `${name}: window inside`);
    assert.ok(form.height >= seen.height - slack, `${name}: the window fills the height`);
    assert.ok(seen.scrollHeight <= Math.ceil(form.bottom), `${name}: below the window`);
    const fits = form.height <= seen.height + slack;
    if (fits) assert.ok(seen.scrollHeight <= seen.height, `${name}: scrolls ${seen.scrollHeight}`);

    // Every component inside the window's padding, each line's components side by side or
    // wrapped under each other; the lines in reading order one under the other, but on a
    // short screen those of touch.short.beside, each pair side by side.
    const pad = px(window.padding);
    const inside = {
        left: form.left + pad - slack,
        right: form.right - pad + slack,
        top: form.top + pad - slack,
        bottom: form.bottom - pad + slack,
    };
    const rect = (index) => seen.components[components[index].name];
    for (const line of lines) {
        const rects = line.components.map(rect);
        for (const [i, r] of rects.entries()) {
            const where = `${name} ${components[line.components[i]].name}`;
            assert.ok(r.left >= inside.left && r.right <= inside.right, `${where} inside`);
            assert.ok(r.top >= inside.top && r.bottom <= inside.bottom, `${where} inside`);
            if (i > 0) {
                const before = rects[i - 1];
                const beside = r.left >= before.right + gap(window.columnGap) - slack;
                assert.ok(beside || r.top >= before.bottom - slack, `${where} after its left`);
            }
        }
    }
    const pairs = kind === 'short' ? touch.short.beside : [];
    for (const [left, right] of pairs) {
        const [a, b] = [seen.lines[left - 1], seen.lines[right - 1]];
        assert.ok(b.left >= a.right + px(window.columnGap) - slack, `${name} line ${right} beside`);
        assert.ok(Math.abs(b.top - a.top) <= slack, `${name} line ${right} beside ${left}`);
    }
    const besideOthers = new Set(pairs.map(([, right]) => right));
    let above = null;
    let first = null;
    for (const [index, line] of seen.lines.entries()) {
        if (besideOthers.has(index + 1)) continue;
        const partner = pairs.find(([left]) => left === index + 1);
        const bottom = partner
            ? Math.max(line.bottom, seen.lines[partner[1] - 1].bottom)
            : line.bottom;
        if (above !== null)
            assert.ok(line.top >= above + gap(window.lineGap) - slack, `${name} line ${index + 1}`);
        first ??= line.top;
        above = bottom;
    }
    // The free height: on a phone below the answer's line, the last line at the window's
    // bottom; on a tablet shared above and below the window's lines.
    if (fits && kind === 'phone')
        assert.ok(inside.bottom - above <= 2 * slack + 1, `${name}: free height left below`);
    if (fits && kind === 'tablet') {
        const [top, bottom] = [first - inside.top, inside.bottom - above];
        assert.ok(
            Math.abs(top - bottom) <= 2 * slack + 1,
            `${name}: free height ${top}, ${bottom}`,
        );
    }

    // Fonts as the layout says; fingers' targets, apart by at least the gap; the answer the
    // largest text, and on a tablet larger than a phone's largest.
    const shorterSide = Math.min(seen.width, seen.height);
    const targets = [];
    for (const row of touch.rows) {
        const r = seen.components[row.name];
        const where = `${name} ${row.name}`;
        const font = fontPixels(row[size].font, row.leastPixels, rem, shorterSide);
        assert.ok(Math.abs(r.font - font) <= 0.1, `${where} font ${r.font} against ${font}`);
        if (row.target) {
            assert.ok(r.width >= touch.targetSize, `${where} width ${r.width}`);
            const height = Math.max(touch.targetSize, px(window.targetHeight));
            assert.ok(Math.abs(r.height - height) <= slack, `${where} height ${r.height}`);
            assert.ok(r.font >= (kind === 'tablet' ? 24 : 16), `${where} font ${r.font}`);
            for (const other of targets) {
                const apart = Math.max(
                    other.left - r.right,
                    r.left - other.right,
                    other.top - r.bottom,
                    r.top - other.bottom,
                );
                assert.ok(apart >= touch.targetGap - slack, `${where}: ${apart} px from a target`);
            }
            targets.push(r);
        }
        const component = components.find((c) => c.name === row.name);
        const least = px(row[size].width);
        if (component.kind === 'Edit')
            assert.ok(Math.abs(r.width - least) <= slack, `${where} width ${r.width}`);
        else if (least > 0) assert.ok(r.width >= least - slack, `${where} width`);
    }
    const answer = seen.components.Label5.font;
    assert.ok(answer >= 24, `${name}: the answer's font ${answer}`);
    for (const [other, r] of Object.entries(seen.components))
        assert.ok(r.font <= answer, `${name}: ${other}'s font ${r.font} over the answer's`);
    if (kind === 'tablet') {
        const phone = touch.rows.find((row) => row.name === 'Label5').phone.font;
        assert.ok(answer > px(phone.most), `${name}: the answer ${answer} on a tablet`);
    }
    return kind;
}

// Presses with each of `presses` ([n, k]) in turn and measures Label5 with its answer: its
// text and font size, the width of its line and of its text, how many lines its text takes,
// where it breaks (the text before its exponent on one line, the exponent under it), and
// whether the page scrolls sideways.
function showAnswers(page, presses) {
    return page.evaluate(async (list) => {
        const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        const element = (id) => document.getElementById(id);
        const label = element('Label5');
        // How many lines the client rectangles of `range` take: those whose middles are
        // inside one another's height share a line.
        const linesOf = (range) => {
            const rects = [...range.getClientRects()].filter((r) => r.width > 0);
            rects.sort((a, b) => a.top + a.bottom - b.top - b.bottom);
            let count = 0;
            let bottom = -Infinity;
            for (const r of rects) {
                if ((r.top + r.bottom) / 2 > bottom) ++count;
                bottom = Math.max(bottom, r.bottom);
            }
            return { count, top: rects[0]?.top, bottom };
        };
        const seen = [];
        for (const [n, k] of list) {
            element('Edit1').value = n;
            element('Edit2').value = k;
            element('Button1').click();
            await frame();
            await frame();
            const range = document.createRange();
            range.selectNodeContents(label);
            const exponent = label.querySelector('.Exponent');
            let breaks = null;
            if (exponent !== null) {
                const before = document.createRange();
                before.selectNodeContents(label.firstChild);
                const after = document.createRange();
                after.selectNodeContents(exponent);
                breaks = {
                    before: linesOf(before),
                    after: linesOf(after),
                    at: exponent.textContent,
                };
            }
            const box = label.getBoundingClientRect();
            const line = label.parentElement.getBoundingClientRect();
            seen.push({
                text: label.textContent,
                font: parseFloat(getComputedStyle(label).fontSize),
                room: label.parentElement.clientWidth,
                textWidth: range.getBoundingClientRect().width,
                lines: linesOf(range).count,
                breaks,
                scrolls: label.scrollWidth > label.clientWidth + 1,
                inside: box.left >= line.left - 0.6 && box.right <= line.right + 0.6,
                pageScrolls:
                    document.documentElement.scrollWidth > document.documentElement.clientWidth,
            });
        }
        return seen;
    }, presses);
}

// Each of the longest answers on one line, at the layout's size where it fits, else shrunk
// to fit but never under the least size; where even that cannot fit, broken before its
// exponent alone; what is still too wide (a number without an exponent, or the digits
// before it) scrolled within its own line; never the page.
function checkAnswers(seen, name, layoutFont, least, t) {
    for (const [i, [kind, , , expected]] of answers.entries()) {
        const one = seen[i];
        const where = `${name} ${kind} ${one.text} at ${one.font} px (${one.textWidth} px in ${one.room})`;
        assert.equal(one.text.replace(',', '.'), expected, where);
        assert.ok(!one.pageScrolls, `${where}: the page scrolls sideways`);
        assert.ok(one.font >= least - 0.01 && one.font <= layoutFont + 0.1, where);
        // Shrunk to fit its line, no smaller: within a tenth, for an engine that draws text at
        // whole pixels (WebKitGTK) and one whose scrollbar comes and goes with the answer's
        // size (Firefox's on a desktop, which the fit follows).
        if (one.font < layoutFont - 0.1 && one.font > least + 0.01)
            assert.ok(one.textWidth >= one.room * 0.9, `${where}: shrunk more than to fit`);
        if (one.lines === 1 && !one.scrolls) {
            assert.ok(one.textWidth <= one.room + slack, `${where}: wider than its line`);
            continue;
        }
        // Not even the least size fits.
        assert.ok(one.font <= least + 0.01, `${where}: broken at a size larger than its least`);
        if (/E/.test(expected)) {
            assert.equal(one.lines, 2, `${where}: on ${one.lines} lines`);
            assert.ok(one.breaks !== null, `${where}: broken elsewhere than before E`);
            assert.equal(one.breaks.at, expected.slice(expected.indexOf('E')), where);
            assert.equal(one.breaks.before.count, 1, `${where}: its digits on two lines`);
            assert.ok(one.breaks.after.top >= one.breaks.before.bottom - slack, where);
            const fits = one.textWidth <= one.room + slack;
            assert.ok(fits || (one.scrolls && one.inside), `${where}: wider than its line`);
        } else {
            assert.equal(one.lines, 1, `${where}: a number without an exponent broken`);
            assert.ok(one.scrolls && one.inside, `${where}: neither fits nor scrolls in its line`);
        }
        t.diagnostic(
            `${where}: ${one.breaks ? 'breaks before E' : ''}${one.scrolls ? ' scrolls in its line' : ''}`,
        );
    }
}

// The refusal hint of a letter typed into k: inside the screen's width, in the window's
// language, over no field and not over the button.
async function checkHint(page, name, { texts }) {
    await page.focus('#Edit2');
    await page.keyboard.type('a');
    const seen = await page.evaluate(() => {
        const rect = (id) => {
            const { left, right, top, bottom } = document
                .getElementById(id)
                .getBoundingClientRect();
            return { left, right, top, bottom };
        };
        const hint = document.getElementById('Hint');
        return {
            shown: !hint.hidden,
            lang: hint.closest('[lang]').lang,
            width: document.documentElement.clientWidth,
            hint: rect('Hint'),
            targets: ['Edit1', 'Edit2', 'Button1'].map((id) => [id, rect(id)]),
        };
    });
    assert.ok(seen.shown, `${name}: no hint`);
    assert.equal(seen.lang, texts.refusalHintLanguage, `${name}: the hint's language`);
    const { hint } = seen;
    assert.ok(
        hint.left >= 0 && hint.right <= seen.width + slack,
        `${name}: the hint at ${hint.left}-${hint.right}`,
    );
    for (const [id, r] of seen.targets) {
        const apart =
            hint.left >= r.right ||
            hint.right <= r.left ||
            hint.top >= r.bottom ||
            hint.bottom <= r.top;
        assert.ok(apart, `${name}: the hint over ${id}`);
    }
}

// With the on-screen keyboard up, each field focused from the page scrolled to its end: the
// field, Beräkna and the answer in view.
async function checkInView(page, name) {
    for (const id of ['Edit1', 'Edit2']) {
        const seen = await page.evaluate(async (field) => {
            const frame = () =>
                new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
            scrollTo(0, document.documentElement.scrollHeight);
            await frame();
            document.getElementById(field).focus();
            await frame();
            await frame();
            const view = window.visualViewport;
            const top = view?.offsetTop ?? 0;
            const bottom = top + (view?.height ?? innerHeight);
            return [field, 'Button1', 'Label5'].map((one) => {
                const r = document.getElementById(one).getBoundingClientRect();
                return {
                    one,
                    inView: r.top >= top - 0.6 && r.bottom <= bottom + 0.6,
                    top: r.top,
                    bottom: r.bottom,
                };
            });
        }, id);
        for (const { one, inView, top, bottom } of seen)
            assert.ok(inView, `${name}: ${one} out of view (${top}-${bottom}) with ${id} focused`);
    }
}

await describeEachBrowser('the window on a touch screen', { coarsePointer: true }, (suite) => {
    const { kind } = suite;

    it('lays the window out for a finger at every touch screen size', async (t) => {
        const layout = readLayout();
        const least = layout.rules.touch.answerFitPixels;
        const folder = artifactsFolder();
        const phone = touchScreens.find(([name]) => name === '360x640');
        const options = { viewport: touchScreenViewport(phone) };
        await withPage(suite.browser, suite.site.url, options, async ({ page }) => {
            await drawAsOnTouchScreen(suite.browser, page);
            await waitForModule(page);
            await page.evaluate(() => document.fonts.ready);
            // Pinch zoom stays the user's; the keyboard resizes the page.
            const viewportMeta = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
            assert.doesNotMatch(viewportMeta, /maximum-scale|user-scalable/);
            assert.match(viewportMeta, /interactive-widget=resizes-content/);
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
                // A short answer for the layout's own sizes, then the longest ones.
                await showAnswers(page, [['13', '3']]);
                const seen = await measure(page);
                if (emulatesTouch(suite.browser)) assert.ok(seen.coarse, `${screen[0]}: coarse`);
                await page.screenshot({ path: join(folder, `touch-${screen[0]}-${kind}.png`) });
                checkLayout(seen, screen, layout);
                await checkHint(page, screen[0], layout);
                const answered = await showAnswers(
                    page,
                    answers.map(([, n, k]) => [n, k]),
                );
                checkAnswers(answered, screen[0], seen.components.Label5.font, least, t);
                if (screen[0].endsWith('-keyboard')) await checkInView(page, screen[0]);
                await page.screenshot({
                    path: join(folder, `touch-${screen[0]}-answer-${kind}.png`),
                });
                // The dark scheme, where the driver emulates it for one page (Chromium's).
                if (kind === 'chromium') {
                    await page.emulateMediaFeatures([
                        { name: 'prefers-color-scheme', value: 'dark' },
                    ]);
                    await page.screenshot({
                        path: join(folder, `touch-${screen[0]}-dark-${kind}.png`),
                    });
                    await page.emulateMediaFeatures([
                        { name: 'prefers-color-scheme', value: 'light' },
                    ]);
                }
            }
            // The browser's largest text size (24 px, Chromium's "very large"), where the
            // driver sets it for one page (Chromium's), on the narrowest phone.
            if (kind !== 'chromium') return;
            const session = await page.createCDPSession();
            await session.send('Page.setFontSizes', { fontSizes: { standard: 24 } });
            const screen = touchScreens[0];
            await page.setViewport(touchScreenViewport(screen));
            await showAnswers(page, [['13', '3']]);
            const seen = await measure(page);
            assert.equal(seen.rem, 24, 'the largest text size');
            const name = `${screen[0]}-text24`;
            checkLayout(seen, [name, ...screen.slice(1)], layout);
            const answered = await showAnswers(
                page,
                answers.map(([, n, k]) => [n, k]),
            );
            checkAnswers(answered, name, seen.components.Label5.font, least, t);
            await page.screenshot({ path: join(folder, `touch-${name}-answer-${kind}.png`) });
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
