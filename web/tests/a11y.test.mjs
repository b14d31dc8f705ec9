// The page against WCAG 2.2 AA in every engine the tests use: axe-core's rules at three
// widths in every state a user meets (at rest, each box, the answer menu, the refusal
// hint), and what axe cannot judge, measured directly: text spacing (1.4.12), reading
// order and the heading (1.3.2), the language of English texts (3.1.2), reflow (1.4.10),
// forced colours, reduced motion, and the light and the dark colour scheme.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { PNG } from 'pngjs';
import {
    artifactsFolder,
    launchBrowser,
    pressKey,
    readLayout,
    setFields,
    settle,
    waitForModule,
    withPage,
} from './support/harness.mjs';
import { describeEachBrowser } from './support/suite.mjs';

const axeSource = readFileSync(
    createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
    'utf8',
);

// axe-core's rules that are not run, each with why. None: every rule of the default set
// (WCAG 2.0-2.2 A and AA, and axe's best practices) runs.
const axeRulesOff = {};

// The spacing of WCAG 1.4.12 as a reader's style sheet sets it (the bookmarklets' rules).
const textSpacing = `
* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }
p { margin-bottom: 2em !important; }`;

// The texts of the page that are English; every other text is Swedish.
const englishTexts = ['Floating point overflow.'];

// The window's components by name, from the layout table.
const componentNames = readLayout().components.map((row) => row.name);

// Adds `css` to the page as a style sheet of its own, as a reader's style sheet or a
// bookmarklet does (through the CSSOM: the page's policy allows no inline <style>).
async function addStyleSheet(page, css) {
    await page.evaluate((text) => {
        const sheet = new CSSStyleSheet();
        sheet.replaceSync(text);
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    }, css);
}

// Each state of the page a user meets, entered and left again. `shown` lists the ids of
// what is to be seen in that state besides (or, under a box, instead of) the window.
const pageStates = [
    { name: 'at rest', shown: [], enter: async () => {}, leave: async () => {} },
    {
        name: 'the order box',
        shown: ['BoxCaption', 'BoxText', 'BoxOk'],
        box: true,
        enter: async (page) => {
            await setFields(page, '7', '8');
            await page.click('#Button1');
            await settle(page);
        },
        leave: async (page) => {
            await pressKey(page, 'Escape');
            await settle(page);
        },
    },
    {
        name: 'the error box',
        shown: ['BoxCaption', 'BoxIcon', 'BoxText', 'BoxOk'],
        box: true,
        enter: async (page) => {
            await setFields(page, '171', '1');
            await page.click('#Button1');
            await settle(page);
        },
        leave: async (page) => {
            await pressKey(page, 'Escape');
            await settle(page);
        },
    },
    {
        name: 'the answer menu',
        shown: ['AnswerMenu'],
        enter: async (page) => {
            await setFields(page, '13', '3');
            await page.click('#Button1');
            await settle(page);
            await page.click('#Label5', { button: 'right' });
            // The menu takes its role with the focus on its item a frame after it appears.
            await page.waitForFunction(() => document.activeElement?.id === 'CopyCommand');
        },
        leave: async (page) => {
            await pressKey(page, 'Escape');
        },
    },
    {
        name: 'the refusal hint',
        shown: ['Hint'],
        enter: async (page) => {
            await page.click('#Edit2');
            await page.keyboard.type('a');
        },
        leave: async (page) => {
            await page.evaluate(() => document.activeElement.blur());
        },
    },
];

// axe-core's violations on the page as it stands: "rule: element, ..." each.
async function axeViolations(page) {
    const found = await page.evaluate(async (rulesOff) => {
        const rules = Object.fromEntries(
            Object.keys(rulesOff).map((id) => [id, { enabled: false }]),
        );
        const results = await window.axe.run(document, { rules, resultTypes: ['violations'] });
        return results.violations.map(
            (violation) =>
                `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
        );
    }, axeRulesOff);
    return found;
}

// What is cut or overlaps among the window's components (and the box's parts when it is
// open): a text wider or taller than its element, an element outside its window, and two
// components whose texts (a label's glyph boxes, a field's or button's frame) overlap.
function textProblems(names, boxNames) {
    const problems = [];
    const check = (ids, frame) => {
        const frameRect = document.getElementById(frame).getBoundingClientRect();
        const shapes = [];
        for (const id of ids) {
            const element = document.getElementById(id);
            const rect = element.getBoundingClientRect();
            if (element.scrollWidth > element.clientWidth + 1) {
                problems.push(`${id} cut: ${element.scrollWidth} > ${element.clientWidth} wide`);
            }
            if (
                !(element instanceof HTMLInputElement) &&
                element.scrollHeight > element.clientHeight + 1
            ) {
                problems.push(`${id} cut: ${element.scrollHeight} > ${element.clientHeight} high`);
            }
            if (
                rect.left < frameRect.left - 0.5 ||
                rect.top < frameRect.top - 0.5 ||
                rect.right > frameRect.right + 0.5 ||
                rect.bottom > frameRect.bottom + 0.5
            ) {
                problems.push(`${id} outside ${frame}`);
            }
            let rects = [rect];
            if (!(element instanceof HTMLInputElement || element instanceof HTMLButtonElement)) {
                const range = document.createRange();
                range.selectNodeContents(element);
                rects = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
            }
            shapes.push({ id, rects });
        }
        for (let i = 0; i < shapes.length; ++i) {
            for (let j = i + 1; j < shapes.length; ++j) {
                const overlap = shapes[i].rects.some((a) =>
                    shapes[j].rects.some(
                        (b) =>
                            Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
                            Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5,
                    ),
                );
                if (overlap) problems.push(`${shapes[i].id} overlaps ${shapes[j].id}`);
            }
        }
    };
    check(names, 'Form2');
    if (document.getElementById('Box').open) check(boxNames, 'Box');
    return problems;
}

// The pixels of a PNG screenshot: at(x, y) gives [red, green, blue].
function readPng(bytes) {
    const { width, data } = PNG.sync.read(Buffer.from(bytes));
    return {
        at: (x, y) => {
            const start = (Math.round(y) * width + Math.round(x)) * 4;
            return [...data.subarray(start, start + 3)];
        },
    };
}

const sameColour = (a, b) => a.every((value, i) => Math.abs(value - b[i]) <= 8);

// The contrast ratio of two colours [red, green, blue] as WCAG defines it (1 to 21).
function contrast(a, b) {
    const luminance = (rgb) => {
        const [r, g, b] = rgb.map((value) => {
            const c = value / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}

// A CSS colour as the browser computes it ("rgb(1, 2, 3)", "#010203") as [red, green, blue].
function rgbOf(colour) {
    const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
    if (hex) return hex.slice(1).map((digits) => parseInt(digits, 16));
    const found = /^rgba?\((\d+), (\d+), (\d+)(, [\d.]+)?\)$/.exec(colour);
    assert.ok(found, `a colour: ${colour}`);
    return found.slice(1, 4).map(Number);
}

// The browsers that show the page in each colour scheme ("light" and "dark"), as the
// system would ask for it. `inScheme(scheme, options, body)` runs `body(page)` on the site
// in that scheme (options as withPage's). Chromium's driver emulates the scheme per page;
// Firefox and WebKit take it at launch, so that the dark scheme has a browser of its own,
// launched at once so that its start overlaps the light scheme's checks; `close()` ends it.
function schemeBrowsers(suite) {
    const ownDark = suite.kind !== 'chromium';
    const dark = ownDark
        ? launchBrowser(suite.kind, 'sv-SE', { reducedMotion: true, darkScheme: true })
        : Promise.resolve(suite.browser);
    dark.catch(() => {}); // a failed launch is reported where the dark scheme is wanted
    const browsers = { light: Promise.resolve(suite.browser), dark };
    return {
        async inScheme(scheme, options, body) {
            await withPage(await browsers[scheme], suite.site.url, options, async ({ page }) => {
                if (suite.kind === 'chromium') {
                    await page.emulateMediaFeatures([
                        { name: 'prefers-color-scheme', value: scheme },
                    ]);
                }
                assert.ok(
                    await page.evaluate(
                        (wanted) => matchMedia(`(prefers-color-scheme: ${wanted})`).matches,
                        scheme,
                    ),
                    `the browser asks for the ${scheme} scheme`,
                );
                await body(page);
            });
        },
        async close() {
            if (ownDark)
                await dark.then(
                    (browser) => browser.close(),
                    () => {},
                );
        },
    };
}

// A reader who asks for less motion, as the motion test needs; nothing else here moves.
await describeEachBrowser('WCAG 2.2 AA', { reducedMotion: true }, (suite) => {
    const { kind } = suite;

    it('axe-core finds no violation at 320, 360 and 1280 px, at rest, with each box, the menu and the hint', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            // In the light scheme, the browser's own; the dark scheme's are checked below.
            assert.ok(
                await page.evaluate(() => matchMedia('(prefers-color-scheme: light)').matches),
            );
            // The library goes in as the driver's own script: the page's policy runs none
            // of another origin or inline, and need not.
            await page.evaluate(axeSource);
            for (const width of [320, 360, 1280]) {
                await page.setViewport({ width, height: 640 });
                for (const state of pageStates) {
                    await state.enter(page);
                    assert.deepEqual(await axeViolations(page), [], `${width} px, ${state.name}`);
                    await state.leave(page);
                }
            }
        });
    });

    it("follows the system's colour scheme: the browser's bar in the page's background, legible in both, axe-core finds nothing", async () => {
        const manifest = await (
            await fetch(new URL('manifest.webmanifest', suite.site.url))
        ).json();
        const schemes = schemeBrowsers(suite);
        try {
            for (const scheme of ['light', 'dark']) {
                await schemes.inScheme(
                    scheme,
                    { viewport: { width: 360, height: 640 } },
                    async (page) => {
                        await waitForModule(page);
                        await page.evaluate(axeSource);
                        // The theme-color the browser takes in this scheme: the first whose media
                        // matches.
                        const theme = await page.evaluate(
                            () =>
                                [...document.querySelectorAll('meta[name="theme-color"]')].find(
                                    (meta) => !meta.media || matchMedia(meta.media).matches,
                                )?.content,
                        );
                        assert.ok(theme, `${scheme}: a theme-color`);
                        // What the screen shows below the window, at the bottom left, is that colour.
                        const below = readPng(await page.screenshot()).at(0, 639);
                        assert.deepEqual(below, rgbOf(theme), `${scheme}: the page's background`);
                        // The installed app starts in the light scheme's colours.
                        if (scheme === 'light') {
                            assert.equal(manifest.theme_color, theme, "the manifest's theme_color");
                            assert.equal(
                                manifest.background_color,
                                theme,
                                "the manifest's background",
                            );
                        }
                        for (const state of pageStates) {
                            await state.enter(page);
                            const name = state.name.replaceAll(' ', '-');
                            await page.screenshot({
                                path: join(
                                    artifactsFolder(),
                                    `scheme-${scheme}-${name}-${kind}.png`,
                                ),
                            });
                            // (The light scheme's are the test's above, in the browser's own scheme.)
                            if (scheme === 'dark') {
                                assert.deepEqual(
                                    await axeViolations(page),
                                    [],
                                    `dark, ${state.name}`,
                                );
                            }
                            await state.leave(page);
                        }
                        // What axe does not judge: the frames that show the focus and the error icon
                        // against what lies around them (3:1), and the disabled button's text, which
                        // the page shows when it cannot calculate (4.5:1).
                        const colours = (id, properties, pseudo) =>
                            page.$eval(
                                `#${id}`,
                                (element, names, part) =>
                                    names.map((name) => getComputedStyle(element, part)[name]),
                                properties,
                                pseudo ?? null,
                            );
                        const pageColour = await page.$eval(
                            'body',
                            (body) => getComputedStyle(body).backgroundColor,
                        );
                        const pairs = [];
                        for (const id of ['Edit1', 'Button1']) {
                            await page.focus(`#${id}`);
                            const [frame, ground] = await colours(id, [
                                'borderTopColor',
                                'backgroundColor',
                            ]);
                            pairs.push([`${id}'s focus frame on its ground`, frame, ground, 3]);
                            pairs.push([`${id}'s focus frame on the page`, frame, pageColour, 3]);
                        }
                        await page.$eval('#Button1', (button) => (button.disabled = true));
                        const [grey, face] = await colours('Button1', ['color', 'backgroundColor']);
                        pairs.push(['the disabled button', grey, face, 4.5]);
                        await page.$eval('#Button1', (button) => (button.disabled = false));
                        await pageStates[2].enter(page);
                        const [disc] = await page.$eval('#BoxIcon circle', (circle) => [
                            getComputedStyle(circle).fill,
                        ]);
                        const [cross] = await page.$eval('#BoxIcon path', (path) => [
                            getComputedStyle(path).stroke,
                        ]);
                        const [boxGround] = await colours('BoxBody', ['backgroundColor']);
                        const [okFrame] = await colours('BoxOk', ['borderTopColor']);
                        const [buttonsGround] = await colours('Box', ['backgroundColor']);
                        pairs.push(['the error icon on the box', disc, boxGround, 3]);
                        pairs.push(["the error icon's cross", cross, disc, 3]);
                        pairs.push(["OK's focus frame", okFrame, buttonsGround, 3]);
                        await pageStates[2].leave(page);
                        for (const [what, a, b, least] of pairs) {
                            const ratio = contrast(rgbOf(a), rgbOf(b));
                            assert.ok(
                                ratio >= least,
                                `${scheme}: ${what}, ${a} on ${b}: ${ratio.toFixed(2)}:1`,
                            );
                        }
                    },
                );
            }
        } finally {
            await schemes.close();
        }
    });

    it('cuts and overlaps no text under larger text spacing, growing the window instead', async () => {
        await withPage(
            suite.browser,
            suite.site.url,
            { viewport: { width: 1280, height: 800 } },
            async ({ page }) => {
                await waitForModule(page);
                await page.evaluate(() => document.fonts.ready);
                const boxNames = ['BoxCaption', 'BoxText', 'BoxOk'];
                const states = [
                    ['at rest', async () => {}],
                    [
                        'with a long answer',
                        async () => {
                            await setFields(page, '170', '85');
                            await page.click('#Button1');
                            await settle(page);
                        },
                    ],
                    [
                        'with the error box',
                        async () => {
                            await setFields(page, '171', '1');
                            await page.click('#Button1');
                            await settle(page);
                        },
                    ],
                ];
                const size = () =>
                    page.evaluate(() => {
                        const rect = document.getElementById('Form2').getBoundingClientRect();
                        return { width: rect.width, height: rect.height };
                    });
                const normalSize = await size();
                for (const spacing of ["the layout's spacing", 'WCAG 1.4.12 spacing']) {
                    if (spacing !== "the layout's spacing") await addStyleSheet(page, textSpacing);
                    for (const [state, enter] of states) {
                        await enter();
                        assert.deepEqual(
                            await page.evaluate(textProblems, componentNames, boxNames),
                            [],
                            `${spacing}, ${state}`,
                        );
                        await pressKey(page, 'Escape');
                        await settle(page);
                    }
                }
                // The window grew to hold the wider and taller texts.
                const spacedSize = await size();
                assert.ok(spacedSize.height > normalSize.height, `${spacedSize.height} px high`);
            },
        );
    });

    it("reads in the window's visual order with Label1 as the heading, English texts marked as English", async () => {
        const layout = Object.fromEntries(readLayout().components.map((row) => [row.name, row]));
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);

            // The components in document order, each once, by the ids of the table.
            const order = await page.evaluate(
                (names) =>
                    [...document.querySelectorAll('[id]')]
                        .map((e) => e.id)
                        .filter((id) => names.includes(id)),
                componentNames,
            );
            assert.deepEqual([...order].sort(), [...componentNames].sort());
            // Each component comes after every one above it, and after those to its left on
            // its line (rectangles that share a height).
            for (let i = 0; i < order.length; ++i) {
                for (let j = i + 1; j < order.length; ++j) {
                    const [a, b] = [layout[order[i]].rect, layout[order[j]].rect];
                    const sameLine = a.top < b.top + b.height && b.top < a.top + a.height;
                    assert.ok(
                        sameLine ? a.left < b.left : a.top < b.top,
                        `${order[i]} before ${order[j]}`,
                    );
                }
            }
            const headings = await page.$$eval('h1, h2, h3, h4, h5, h6', (found) =>
                found.map((heading) => [heading.localName, heading.id, heading.textContent]),
            );
            assert.deepEqual(headings, [['h1', 'Label1', layout.Label1.text]]);

            // Every text shown or read out in each state, with the language it is read in.
            const seenEnglish = new Set();
            for (const state of pageStates) {
                await state.enter(page);
                await new Promise((done) => setTimeout(done, 100)); // the announcement's tick
                const texts = await page.evaluate(() => {
                    const found = [];
                    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
                    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
                        const text = node.textContent.trim();
                        const range = document.createRange();
                        range.selectNodeContents(node);
                        const parent = node.parentElement;
                        if (text === '' || parent.closest('script, noscript, [hidden]')) continue;
                        if (range.getClientRects().length === 0) continue;
                        found.push([text, parent.closest('[lang]').lang]);
                    }
                    return found;
                });
                for (const [text, language] of texts) {
                    // (The live region reads the hint's lines as one text.)
                    const english = text
                        .split('\n')
                        .every((line) => englishTexts.includes(line.trim()));
                    if (english) for (const line of text.split('\n')) seenEnglish.add(line.trim());
                    assert.equal(language, english ? 'en' : 'sv', `${state.name}: "${text}"`);
                }
                await state.leave(page);
            }
            assert.deepEqual(
                [...seenEnglish].sort(),
                [...englishTexts].sort(),
                'each English text seen',
            );
        });
    });

    it('reflows at 320 px and at 400 % of a 1280 px window: no sideways scrolling, nothing lost', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            for (const [viewport, viewportName] of [
                [{ width: 320, height: 640 }, '320 px'],
                [{ width: 320, height: 200, deviceScaleFactor: 4 }, '400 % of 1280 × 800'],
            ]) {
                await page.setViewport(viewport);
                for (const state of pageStates) {
                    await state.enter(page);
                    const ids = state.box ? state.shown : [...componentNames, ...state.shown];
                    const seen = await page.evaluate(
                        (names, popups) => {
                            const lost = [];
                            // The menu and the hint lie over the window, as they should.
                            const over = popups.map((id) => document.getElementById(id));
                            for (const id of names) {
                                const element = document.getElementById(id);
                                element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                                const rect = element.getBoundingClientRect();
                                const hit = document.elementFromPoint(
                                    rect.left + rect.width / 2,
                                    rect.top + rect.height / 2,
                                );
                                const reached =
                                    hit !== null &&
                                    (element.contains(hit) ||
                                        hit.contains(element) ||
                                        over.some((popup) => popup.contains(hit)));
                                // What takes no pointer (the hint) is seen where it stands.
                                const pointerless =
                                    getComputedStyle(element).pointerEvents === 'none';
                                const inView = rect.width > 0 && rect.height > 0;
                                if (
                                    rect.left < -0.5 ||
                                    rect.right > innerWidth + 0.5 ||
                                    !(pointerless ? inView : reached)
                                ) {
                                    lost.push(
                                        `${id} at ${rect.left}–${rect.right} of ${innerWidth}`,
                                    );
                                }
                            }
                            return {
                                scrollWidth: document.documentElement.scrollWidth,
                                width: innerWidth,
                                lost,
                            };
                        },
                        ids,
                        state.box ? [] : state.shown,
                    );
                    const where = `${viewportName}, ${state.name}`;
                    assert.equal(seen.width, 320, where);
                    assert.ok(
                        seen.scrollWidth <= seen.width,
                        `${where}: scrollWidth ${seen.scrollWidth}`,
                    );
                    assert.deepEqual(seen.lost, [], where);
                    await state.leave(page);
                }
            }
        });
    });

    it(
        'keeps every frame, focus ring and the error icon visible in forced colours',
        { skip: kind !== 'chromium' && 'forced colours are emulated by Chromium alone' },
        async () => {
            // A viewport just larger than the window: small screenshots.
            await withPage(
                suite.browser,
                suite.site.url,
                { viewport: { width: 400, height: 340 } },
                async ({ page }) => {
                    await waitForModule(page);
                    // The fields' caret blinks: hidden, so that only the focus ring changes a field.
                    await page.evaluate(() => {
                        for (const id of ['Edit1', 'Edit2'])
                            document.getElementById(id).style.caretColor = 'transparent';
                    });
                    const rectOf = (id) =>
                        page.$eval(`#${id}`, (element) => {
                            const { left, top, right, bottom } = element.getBoundingClientRect();
                            return { left, top, right, bottom };
                        });
                    const shot = async () => readPng(await page.screenshot());
                    // Each side of each element's frame differs from the page just outside it.
                    const framesShow = async (ids, where, pixels) => {
                        for (const id of ids) {
                            const r = await rectOf(id);
                            const [x, y] = [(r.left + r.right) / 2, (r.top + r.bottom) / 2];
                            for (const [side, inside, outside] of [
                                ['left', [r.left, y], [r.left - 2, y]],
                                ['right', [r.right - 1, y], [r.right + 1, y]],
                                ['top', [x, r.top], [x, r.top - 2]],
                                ['bottom', [x, r.bottom - 1], [x, r.bottom + 1]],
                            ]) {
                                const [a, b] = [pixels.at(...inside), pixels.at(...outside)];
                                assert.ok(
                                    !sameColour(a, b),
                                    `${where}: ${id}'s ${side} frame ${a} on ${b}`,
                                );
                            }
                        }
                    };
                    // The element with the focus against without: many pixels around it change.
                    const focusShows = async (id, where, focused, unfocused) => {
                        const r = await rectOf(id);
                        let changed = 0;
                        for (let y = Math.floor(r.top) - 3; y <= r.bottom + 3; ++y) {
                            for (let x = Math.floor(r.left) - 3; x <= r.right + 3; ++x) {
                                if (!sameColour(focused.at(x, y), unfocused.at(x, y))) ++changed;
                            }
                        }
                        assert.ok(
                            changed >= 20,
                            `${where}: ${id}'s focus changes ${changed} pixels`,
                        );
                    };
                    const blurred = async () => {
                        await page.evaluate(() => document.activeElement.blur());
                        return shot();
                    };
                    for (const forced of ['none', 'active']) {
                        await page.emulateMediaFeatures([{ name: 'forced-colors', value: forced }]);
                        const where = `forced-colors: ${forced}`;
                        const rest = await blurred();
                        await framesShow(['Edit1', 'Edit2', 'Button1'], where, rest);
                        for (const id of ['Edit1', 'Edit2', 'Button1']) {
                            await page.focus(`#${id}`);
                            await focusShows(id, where, await shot(), rest);
                        }
                        // The error box: its frame, its button's and its focus, and the icon: a disc
                        // on the box's background with a cross on the disc.
                        await pageStates[2].enter(page);
                        let pixels = await shot();
                        await framesShow(['Box', 'BoxOk'], where, pixels);
                        const icon = await rectOf('BoxIcon');
                        const background = pixels.at(icon.left + 1, icon.top + 1);
                        const disc = pixels.at(icon.left + 16, icon.top + 4);
                        const cross = pixels.at(icon.left + 16, icon.top + 16);
                        assert.ok(
                            !sameColour(disc, background),
                            `${where}: disc ${disc} on ${background}`,
                        );
                        assert.ok(!sameColour(cross, disc), `${where}: cross ${cross} on ${disc}`);
                        // In forced colours the icon takes the reader's colours: the disc is the
                        // box's text colour.
                        if (forced === 'active') {
                            const text = await page.$eval('#BoxText', (element) =>
                                getComputedStyle(element)
                                    .color.match(/\d+/g)
                                    .slice(0, 3)
                                    .map(Number),
                            );
                            assert.ok(
                                sameColour(disc, text),
                                `${where}: disc ${disc}, text ${text}`,
                            );
                        }
                        await focusShows('BoxOk', where, pixels, await blurred());
                        await page.focus('#BoxOk');
                        await pageStates[2].leave(page);
                        // The menu and its item's focus, and the hint.
                        await pageStates[3].enter(page);
                        pixels = await shot();
                        await framesShow(['AnswerMenu'], where, pixels);
                        await focusShows('CopyCommand', where, pixels, await blurred());
                        await page.focus('#CopyCommand');
                        await pageStates[3].leave(page);
                        await pageStates[4].enter(page);
                        await framesShow(['Hint'], where, await shot());
                        await pageStates[4].leave(page);
                    }
                },
            );
        },
    );

    it('runs no transition or animation when the reader asks for less motion', async () => {
        await withPage(suite.browser, suite.site.url, async ({ page }) => {
            await waitForModule(page);
            assert.ok(
                await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches),
                'the browser asks for less motion',
            );
            // The animations that run in each state, after leaving it and after a change of
            // the focus.
            const animations = async () => {
                const running = () => page.evaluate(() => document.getAnimations().length);
                let count = 0;
                for (const state of pageStates) {
                    await state.enter(page);
                    count += await running();
                    await state.leave(page);
                    count += await running();
                }
                await page.focus('#Button1');
                await page.focus('#Edit1');
                return count + (await running());
            };
            // Motion added to everything, as a later change of the page might: the page's
            // own rule for less motion must stop it. The same motion made !important
            // overrides that rule, and the count sees it run.
            const motion = (important) => `
#Form2 *, #Box, #Box *, #AnswerMenu, #AnswerMenu *, #Hint { transition: all 2s${important}; }
#Box, #AnswerMenu, #Hint, #Button1:focus { animation: 2s infinite alternate vessmar-test-motion${important}; }
@keyframes vessmar-test-motion { to { opacity: 0.5; } }`;
            await addStyleSheet(page, motion(''));
            assert.equal(await animations(), 0, 'no animation under reduced motion');
            await addStyleSheet(page, motion(' !important'));
            assert.ok((await animations()) > 0, 'motion that overrides the rule is seen');
        });
    });
});
