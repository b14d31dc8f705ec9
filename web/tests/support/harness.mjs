// What every browser test needs: the built site served locally, the three browsers driven
// with real input (Chromium and Firefox by puppeteer-core, WebKit through its WebDriver
// by webkit.mjs's adapter), and a page that records every console error, page error and
// Content Security Policy violation.
import puppeteer from 'puppeteer-core';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveAsRunSh, serveSite, watchPage, writeWorker } from './server.mjs';
import { launchWebKit, webKitMissing } from './webkit.mjs';

// This folder (import.meta.dirname would need node 20.11; Debian 12's node is 18).
const here = fileURLToPath(new URL('.', import.meta.url));

// The site folder that scripts/test-web.sh built.
export const siteFolder = resolve(
    process.env.VESSMAR_SITE ?? join(here, '../../../build-web/site'),
);

// The web build's own folder, beside the site: the page's data as web/page.cpp wrote it
// (page.json), with the layout table.
export const webBuildFolder = resolve(
    process.env.VESSMAR_WEB_BUILD ?? join(here, '../../../build-web/build/web'),
);

// The folder the screenshots go to (made if missing).
export function artifactsFolder() {
    const folder = resolve(
        process.env.VESSMAR_ARTIFACTS ?? join(here, '../../../build-web/test-output'),
    );
    mkdirSync(folder, { recursive: true });
    return folder;
}

// The page's data: the layout table {window, components, ...}, each component row with the
// fields of form/layout.h, and the touch screen's rule (touch).
export function readLayout() {
    return JSON.parse(readFileSync(join(webBuildFolder, 'page.json'), 'utf8'));
}

// VESSMAR_BROWSERS="chromium" (or "firefox", "webkit", or two of them) runs the tests in
// those browsers only.
export const browserKinds = (process.env.VESSMAR_BROWSERS ?? 'chromium firefox webkit')
    .split(' ')
    .filter((kind) => kind !== '');

// Why the tests cannot run in `kind` on this machine, or null when they can: the reason
// for skipping its test groups. WebKit is tried by starting it (in Swedish), and the
// browser started is the one the file's first launchBrowser('webkit') gets.
const started = {};
export async function browserUnavailable(kind) {
    if (kind !== 'webkit') return null;
    const missing = webKitMissing();
    if (missing !== null) return missing;
    started['sv-SE'] ??= launchWebKit('sv-SE');
    try {
        await started['sv-SE'];
        return null;
    } catch (error) {
        return `WebKit's driver cannot start: ${error.message}`;
    }
}

// The reason to skip each of browserKinds, or false.
export async function skipReasons() {
    const reasons = await Promise.all(browserKinds.map(browserUnavailable));
    return Object.fromEntries(browserKinds.map((kind, i) => [kind, reasons[i] ?? false]));
}

const chromiumArgs = [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    // Without these Chromium keeps asking the (closed) network for updates and more.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
];

// A browser of `kind` whose first language is `language`. Chromium's is set per page
// (see openPage); Firefox takes it from a preference at launch, WebKit from its
// environment. With `reducedMotion` its pages match prefers-reduced-motion: reduce, as when
// the user has asked for less motion; with `darkScheme` prefers-color-scheme: dark, as on a
// system in its dark scheme (Chromium's driver can set either per page instead); with
// `coarsePointer` Firefox's primary pointer is a touch screen's (see emulatesTouch).
export async function launchBrowser(
    kind,
    language = 'sv-SE',
    { reducedMotion = false, darkScheme = false, coarsePointer = false } = {},
) {
    if (kind === 'webkit') {
        if (reducedMotion || darkScheme) {
            // A browser started without them (browserUnavailable's) is not needed.
            started[language]?.then((idle) => idle.close()).catch(() => {});
            delete started[language];
            return launchWebKit(language, { reducedMotion, darkScheme });
        }
        const browser = started[language] ?? launchWebKit(language);
        delete started[language];
        return browser;
    }
    if (kind === 'chromium') {
        const profile = mkdtempSync(join(tmpdir(), 'vessmar-chromium-'));
        const browser = await puppeteer.launch({
            executablePath: '/usr/bin/chromium',
            headless: true,
            args: [
                ...chromiumArgs,
                `--user-data-dir=${profile}`,
                `--lang=${language}`,
                ...(reducedMotion ? ['--force-prefers-reduced-motion'] : []),
                ...(darkScheme ? ['--force-dark-mode'] : []),
            ],
        });
        const close = browser.close.bind(browser);
        browser.close = async () => {
            await close();
            rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
        };
        browser.kind = kind;
        browser.language = language;
        return browser;
    }
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            'intl.accept_languages': language,
            ...(reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {}),
            // 0: web content in the dark scheme, whatever the system's.
            ...(darkScheme ? { 'layout.css.prefers-color-scheme.content-override': 0 } : {}),
            // A touch screen's: the primary pointer coarse, without hover.
            ...(coarsePointer ? { 'ui.primaryPointerCapabilities': 1 } : {}),
        },
    });
    browser.kind = kind;
    browser.coarsePointer = coarsePointer;
    browser.language = language;
    return browser;
}

// A touch screen's viewport of width × height CSS px: in Chromium, whose driver emulates
// touch, with a coarse primary pointer, touch events and a phone's handling of the
// viewport meta tag; elsewhere just the size (see drawAsOnTouchScreen).
export const touchViewport = (width, height) => ({ width, height, isMobile: true, hasTouch: true });

// Whether `browser`'s primary pointer is coarse on a touchViewport: Chromium's driver
// emulates touch; Firefox's pointer is coarse when launched with `coarsePointer`
// (launchBrowser); WebKit's driver cannot make it so.
export const emulatesTouch = (browser) =>
    browser.kind === 'chromium' || (browser.kind === 'firefox' && browser.coarsePointer === true);

// Draws `page` as a touch screen does where the browser's pointer cannot be made coarse:
// the page's rules for a coarse pointer switched on, as the media query would, each with
// the rest of its query (a tablet's width, a short screen's height).
export async function drawAsOnTouchScreen(browser, page) {
    if (emulatesTouch(browser)) return;
    await page.evaluate(() => {
        for (const sheet of document.styleSheets)
            for (const rule of sheet.cssRules)
                if (
                    rule instanceof CSSMediaRule &&
                    rule.media.mediaText.includes('pointer: coarse')
                )
                    rule.media.mediaText = rule.media.mediaText.replace(
                        /\(pointer: coarse\)/,
                        'all',
                    );
    });
}

// Sets Chromium's languages for one page (navigator.languages follows at once).
export async function setChromiumLanguage(page, language) {
    const session = await page.createCDPSession();
    await session.send('Network.setUserAgentOverride', {
        userAgent: await page.browser().userAgent(),
        acceptLanguage: language,
    });
    return session;
}

// Changes the page's languages, as the browser's settings would, and tells the page (no
// browser fires languagechange for a change its driver makes). Firefox's and WebKit's
// languages are read at launch and cannot be changed by a page's driver: the page sees
// the new list as the browser would give it.
export async function changeLanguage(browser, page, language) {
    if (browser.kind === 'chromium') {
        await setChromiumLanguage(page, language);
    } else {
        await page.evaluate((value) => {
            Object.defineProperty(navigator, 'languages', { value: [value], configurable: true });
        }, language);
    }
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
}

// Puppeteer's `$eval`, `click` and `focus` with a selector first make a handle on the
// element, a round trip of its own, and let it go after: in Firefox's driver a handle costs
// about 60 ms, against 7 ms for a plain evaluate (6 ms against 1 in Chromium), and the
// tests make thousands of such calls. Here each finds its element in the page within one
// evaluate instead. `$eval`'s function gets the element and the plain-data arguments;
// `click` scrolls the element into view if it must and clicks its middle with the mouse
// (with puppeteer's click options); each throws when no element matches.
function inOneTrip(page) {
    const find = (selector) => {
        const element = document.querySelector(selector);
        if (element === null) throw new Error(`no element matches ${selector}`);
        return element;
    };
    // The function is sent to the page as its source, with `find` and `fn` written in.
    page.$eval = (selector, fn, ...args) =>
        page.evaluate(
            new Function('selector', 'args', `return (${fn})((${find})(selector), ...args);`),
            selector,
            args,
        );
    page.focus = (selector) => page.$eval(selector, (element) => element.focus());
    page.click = async (selector, options = {}) => {
        const [x, y] = await page.$eval(selector, (element) => {
            element.scrollIntoView({ block: 'nearest', inline: 'nearest', behavior: 'instant' });
            const box = element.getBoundingClientRect();
            return [box.x + box.width / 2, box.y + box.height / 2];
        });
        await page.mouse.click(x, y, options);
    };
}

// Opens the site in a fresh browser context (no service worker, no cache from earlier
// tests). `problems` collects console errors, page errors, CSP violations and requests
// to any other origin; the test ends with assertNoProblems(), which fails on any of them
// but those `expected(problem)` accepts (a test that makes the page fail on purpose). With
// `ownContext: false` it opens in the browser's default (non-private) context, with
// `context` in that one (another page's, to share its storage); with `javaScript: false`
// the page runs no script. Most tests want withPage, which also closes the page.
export async function openPage(
    browser,
    url,
    {
        language,
        viewport,
        ownContext = true,
        context: given,
        javaScript = true,
        expected = () => false,
    } = {},
) {
    ownContext &&= given === undefined;
    let context = given;
    context ??= ownContext ? await browser.createBrowserContext() : browser.defaultBrowserContext();
    const page = await context.newPage();
    const problems = [];
    const checkProblems = () =>
        assert.deepEqual(
            problems.filter((problem) => !expected(problem)),
            [],
            `no console error, page error or CSP violation at ${url}`,
        );
    if (browser.kind === 'webkit')
        return openWebKitPage(page, context, problems, checkProblems, url, {
            viewport,
            ownContext,
        });
    inOneTrip(page);
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    // Nothing leaves the device: every request goes to the site itself.
    const origin = new URL(url).origin;
    page.on('request', (request) => {
        const target = request.url();
        if (!target.startsWith('data:') && new URL(target).origin !== origin) {
            problems.push(`request to another origin: ${target}`);
        }
    });
    await page.exposeFunction('reportViolation', (text) => problems.push(`CSP: ${text}`));
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) =>
            window.reportViolation(`${event.violatedDirective} ${event.blockedURI}`),
        );
    });
    await page.evaluateOnNewDocument(watchPage);
    // --lang sets Chromium's interface language; the page's languages are set per page.
    if (browser.kind === 'chromium') await setChromiumLanguage(page, language ?? browser.language);
    await page.setViewport(viewport ?? { width: 800, height: 600 });
    if (!javaScript) await page.setJavaScriptEnabled(false);
    await page.goto(url, { waitUntil: 'load' });
    return {
        page,
        context,
        problems,
        assertNoProblems: checkProblems,
        close: () => (ownContext ? context.close() : page.close()),
    };
}

// openPage in WebKit: the page's own probe (see server.mjs) reports what the driver cannot,
// at each call into the page; the last of it when the page closes. A problem that comes
// after assertNoProblems() fails the close.
async function openWebKitPage(page, context, problems, checkProblems, url, options) {
    const { viewport, ownContext } = options;
    let asserted = false;
    page.onProblem((problem) => problems.push(problem));
    await page.setViewport(viewport ?? { width: 800, height: 600 });
    await page.goto(url);
    return {
        page,
        context,
        problems,
        assertNoProblems() {
            asserted = true;
            checkProblems();
        },
        async close() {
            await page.drain();
            await (ownContext ? context.close() : page.close());
            if (asserted) checkProblems();
        },
    };
}

// Opens `url` as openPage does (with `options`, which may be left out), runs
// `body(opened)` with what openPage returns ({page, context, problems, ...}), then checks
// that the page reported no problem; the page is closed whether the body passed or failed,
// so that a failed test leaves no page behind for the next. Returns what the body returns.
// Pages the body opens in `opened.context` close with it, as the page's own context
// (openPage's default) closes.
//     await withPage(browser, site.url, async ({ page }) => {
//         await waitForModule(page);
//     });
export async function withPage(browser, url, options, body) {
    if (body === undefined) [options, body] = [{}, options];
    const opened = await openPage(browser, url, options);
    let result;
    try {
        result = await body(opened);
        opened.assertNoProblems();
    } catch (error) {
        // The body's failure is the one to report; a failing close after it would hide it.
        await opened.close().catch(() => {});
        throw error;
    }
    await opened.close();
    return result;
}

// Waits until the calculation module is ready: a press is then answered at once.
export async function waitForModule(page) {
    await page.waitForFunction(() => window.wasmMemory !== undefined);
    await settle(page);
}

// Lets every press already made run to its end (they run on promise callbacks).
export async function settle(page) {
    await page.evaluate(
        () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))),
    );
}

// A long press with a finger in the middle of `selector`, in Chromium alone: its driver
// turns a held mouse button into a touch (DevTools' device mode), with the gestures a phone
// makes of it, so that the press is held until the page has had the long press's context
// menu event, and then let go. Returns the pointer type of that event.
export async function longPress(page, selector) {
    const [x, y] = await page.$eval(selector, (element) => {
        const box = element.getBoundingClientRect();
        return [box.x + box.width / 2, box.y + box.height / 2];
    });
    await page.evaluate(() => {
        window.longPress = { menu: null, up: false };
        const seen = window.longPress;
        addEventListener('contextmenu', (event) => (seen.menu ??= event.pointerType), true);
        addEventListener('pointerup', () => (seen.up = true), { capture: true, once: true });
    });
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmitTouchEventsForMouse', {
        enabled: true,
        configuration: 'mobile',
    });
    // The driver answers these only once the whole gesture is over, if at all.
    const mouse = (type) =>
        session
            .send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 })
            .catch(() => {});
    mouse('mousePressed');
    await page.waitForFunction(() => window.longPress.menu !== null);
    mouse('mouseReleased');
    await page.waitForFunction(() => window.longPress.up);
    await session.send('Emulation.setEmitTouchEventsForMouse', { enabled: false });
    await session.detach();
    return page.evaluate(() => window.longPress.menu);
}

// A click on "Beräkna", once the press it makes has run; returns the window's state then.
export async function clickButton1(page) {
    await page.click('#Button1');
    await settle(page);
    return windowState(page);
}

// The fields', Label5's and the box's state.
export async function windowState(page) {
    return page.evaluate(() => {
        const text = (id) => document.getElementById(id).textContent;
        const box = document.getElementById('Box');
        return {
            n: document.getElementById('Edit1').value,
            k: document.getElementById('Edit2').value,
            label5: text('Label5'),
            box: box.open
                ? {
                      caption: text('BoxCaption'),
                      text: text('BoxText'),
                      // Drawn: shown and of its size (not merely without `hidden`).
                      icon: document.getElementById('BoxIcon').getBoundingClientRect().width > 0,
                  }
                : null,
            focus: document.activeElement?.id ?? '',
        };
    });
}

export async function setFields(page, n, k) {
    await page.$eval('#Edit1', (edit, value) => (edit.value = value), n);
    await page.$eval('#Edit2', (edit, value) => (edit.value = value), k);
}

export async function pressKey(page, key, modifiers = []) {
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
}

// Puts `text` on the clipboard the way a user does (select, Ctrl+C) in a scratch field.
export async function copyToClipboard(page, text) {
    await page.evaluate((value) => {
        const scratch = document.createElement('textarea');
        scratch.id = 'Scratch';
        scratch.value = value;
        // The text exactly, CR and NUL included: a text area's value has its line breaks
        // made LF.
        scratch.addEventListener('copy', (event) => {
            event.clipboardData.setData('text/plain', value);
            event.preventDefault();
        });
        document.body.append(scratch);
    }, text);
    await page.focus('#Scratch');
    await pressKey(page, 'KeyA', ['Control']);
    await pressKey(page, 'KeyC', ['Control']);
    await page.$eval('#Scratch', (scratch) => scratch.remove());
}

// The clipboard's text, read by pasting it (Ctrl+V) into a scratch field once the page's
// writes to it (the Clipboard API's are asynchronous) are done.
export async function clipboardText(page) {
    await page.waitForFunction(() => !(window.clipboardWrites > 0));
    await page.evaluate(() => {
        const scratch = document.createElement('textarea');
        scratch.id = 'Scratch';
        document.body.append(scratch);
    });
    await page.focus('#Scratch');
    await pressKey(page, 'KeyV', ['Control']);
    return page.$eval('#Scratch', (scratch) => {
        scratch.remove();
        return scratch.value;
    });
}

// Waits until the page's service worker has been installed and activated and no newer one
// is being installed; returns the origin's cache names. The worker does not claim the page
// that installed it: the page's next visit opens from its cache.
export async function workerActivated(page) {
    await page.waitForFunction(
        async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration?.active?.state === 'activated' && registration.installing === null;
        },
        { polling: 100 },
    );
    return page.evaluate(() => caches.keys());
}

// Closes the tab `page`, as a user who is done with the page does: a waiting new version of
// the worker takes over once no tab of its scope is open. Firefox does not count a tab
// that has gone to another page (it keeps the page it left for the Back button); WebKit's
// driver clears the origin's workers and caches with a closed window (webkit.mjs), so
// there the tab goes to a blank page instead.
export async function leaveTab(page) {
    if (page.browser().kind === 'webkit') await page.goto('about:blank');
    else await page.close();
}

export { serveAsRunSh, serveSite, writeWorker };
