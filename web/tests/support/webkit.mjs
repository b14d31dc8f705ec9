// WebKit for the page's tests: WebKitGTK's MiniBrowser driven by WebKitWebDriver (Debian's
// webkit2gtk-driver) through selenium-webdriver, on a private Xvfb display. Puppeteer cannot
// speak to this driver, so launchWebKit() gives a thin adapter with the part of puppeteer's
// Browser, BrowserContext and Page that the tests use: goto, reload, evaluate, $eval,
// waitForFunction, click, focus, keyboard, mouse, setViewport, screenshot, title.
//
// What the driver cannot report (console, page errors, CSP violations, requests) is
// collected in the page by a probe that the test server puts at the top of main.js when
// WebKit asks for it (see webKitProbe in server.mjs); every call into the page drains it.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';

// selenium-webdriver is CommonJS.
const require = createRequire(import.meta.url);
const { Builder, Button, By, Key, Origin } = require('selenium-webdriver');

// The MiniBrowser that libwebkit2gtk-4.1-0 installs, and the driver of webkit2gtk-driver.
export const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const webDriver = '/usr/bin/WebKitWebDriver';

// Why WebKit cannot run here, or null when it can.
export function webKitMissing() {
    for (const file of [
        miniBrowser,
        webDriver,
        '/usr/bin/Xvfb',
        '/usr/bin/dbus-run-session',
        '/usr/bin/xdotool',
    ]) {
        if (!existsSync(file))
            return `${file} is not installed (webkit2gtk-driver, xvfb, dbus, xdotool)`;
    }
    return null;
}

// MiniBrowser's toolbar is wider than a phone's screen: every GTK widget of its window
// (the page is drawn by WebKit, not styled by GTK) shrunk to a thin strip, so that the
// window can be as narrow as 320 px.
const gtkCss = `
* { min-width: 0; min-height: 0; margin: 0; padding: 0; border-width: 0; font-size: 1px;
    -gtk-icon-transform: scale(0.01); }
`;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// The process groups started and not yet ended: ended when node exits, however it exits,
// so that no MiniBrowser outlives the tests.
const groups = new Set();
function endAllGroups() {
    for (const child of groups) {
        try {
            process.kill(-child.pid, 'SIGKILL');
        } catch {
            // already gone
        }
    }
}
process.on('exit', endAllGroups);
for (const [signal, number] of [
    ['SIGINT', 2],
    ['SIGTERM', 15],
    ['SIGHUP', 1],
]) {
    process.once(signal, () => {
        endAllGroups();
        process.exit(128 + number);
    });
}
function startGroup(command, args, options) {
    const child = spawn(command, args, { ...options, detached: true });
    // A program that cannot be started: kept as the reason, for the start to report.
    child.on('error', (error) => {
        child.failure = error;
    });
    groups.add(child);
    child.once('exit', () => groups.delete(child));
    child.unref();
    return child;
}

// Whether `url` answers 200 (node 18's fetch is still experimental).
function answers(url) {
    return new Promise((resolve) => {
        get(url, (response) => {
            response.resume();
            resolve(response.statusCode === 200);
        }).on('error', () => resolve(false));
    });
}

// Ends a process started with startGroup and everything it started (its process group).
function endGroup(child) {
    if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
    const ended = new Promise((done) => child.once('exit', done));
    try {
        process.kill(-child.pid, 'SIGTERM');
    } catch {
        return Promise.resolve();
    }
    const forced = setTimeout(() => {
        try {
            process.kill(-child.pid, 'SIGKILL');
        } catch {
            // already gone
        }
    }, 3000);
    return ended.finally(() => clearTimeout(forced));
}

// Starts Xvfb on a free display; resolves to { display, process }.
async function startXvfb() {
    const xvfb = startGroup(
        'Xvfb',
        ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
        {
            stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
        },
    );
    const display = await new Promise((resolve, reject) => {
        let text = '';
        const timer = setTimeout(() => reject(new Error('Xvfb did not start in 10 s')), 10000);
        xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
        xvfb.on('error', reject);
        xvfb.stdio[3].setEncoding('utf8');
        xvfb.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n')) {
                clearTimeout(timer);
                xvfb.stdio[3].destroy();
                resolve(`:${text.trim()}`);
            }
        });
    });
    return { display, process: xvfb };
}

// puppeteer's key names as WebDriver's.
const keys = {
    Control: Key.CONTROL,
    Shift: Key.SHIFT,
    Alt: Key.ALT,
    Meta: Key.META,
    Enter: Key.ENTER,
    Space: ' ',
    Tab: Key.TAB,
    Escape: Key.ESCAPE,
    Backspace: Key.BACK_SPACE,
    Delete: Key.DELETE,
    End: Key.END,
    Home: Key.HOME,
    ArrowLeft: Key.ARROW_LEFT,
    ArrowRight: Key.ARROW_RIGHT,
    ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN,
};
const webDriverKey = (key) =>
    keys[key] ?? (/^Key[A-Z]$/.test(key) ? key.slice(3).toLowerCase() : key);

// The script that runs `source` (a function's text) in the page with JSON arguments and
// answers its JSON value and whatever the probe collected since the last call. The
// function is written into the script's text: the page's policy forbids eval.
const evaluateScript = (source) => `
const done = arguments[arguments.length - 1];
const args = JSON.parse(arguments[0]);
const drain = () => window.__vessmarProbe?.drain() ?? [];
Promise.resolve()
    .then(() => (${source}).apply(null, args))
    .then(
        (value) => done({ value: value === undefined ? null : JSON.stringify(value), problems: drain() }),
        (error) => done({ error: String(error?.stack ?? error), problems: drain() }),
    );`;

class WebKitPage {
    constructor(browser, handle, context) {
        this.browserObject = browser;
        this.driver = browser.driver;
        this.handle = handle;
        this.context = context;
        this.problemListeners = [];
        this.viewport = null;
        const page = this;
        this.keyboard = {
            down: (key) => page.actions((a) => a.keyDown(webDriverKey(key))),
            up: (key) => page.actions((a) => a.keyUp(webDriverKey(key))),
            press: (key) =>
                page.actions((a) => a.keyDown(webDriverKey(key)).keyUp(webDriverKey(key))),
            type: (text) => page.actions((a) => a.sendKeys(text)),
        };
        this.mouse = {
            click: (x, y, { button = 'left' } = {}) =>
                page.actions((a) =>
                    a
                        .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
                        .press(Button[button.toUpperCase()])
                        .release(Button[button.toUpperCase()]),
                ),
        };
    }

    browser() {
        return this.browserObject;
    }

    // Every problem the probe reports goes to the listeners (openPage's `problems`).
    onProblem(listener) {
        this.problemListeners.push(listener);
    }

    report(problems) {
        for (const problem of problems ?? [])
            for (const listener of this.problemListeners) listener(problem);
    }

    async use() {
        await this.browserObject.switchTo(this.handle);
    }

    async actions(build) {
        await this.use();
        await build(this.driver.actions({ async: true })).perform();
    }

    // As puppeteer's: a function called with `args`, or a script's text run as it stands.
    async evaluate(fn, ...args) {
        return this.run(typeof fn === 'string' ? `function () {\n${fn}\n}` : fn.toString(), args);
    }

    // Calls the function whose source is `source` in the page with `args`.
    async run(source, args) {
        await this.use();
        const result = await this.driver.executeAsyncScript(
            evaluateScript(source),
            JSON.stringify(args),
        );
        this.report(result?.problems);
        if (result?.error !== undefined) throw new Error(`in the page: ${result.error}`);
        return result?.value == null ? undefined : JSON.parse(result.value);
    }

    async $eval(selector, fn, ...args) {
        const wrapped = `(selector, ...args) => {
            const element = document.querySelector(selector);
            if (element === null) throw new Error('no element matches ' + selector);
            return (${fn.toString()})(element, ...args);
        }`;
        return this.run(wrapped, [selector, ...args]);
    }

    async $$eval(selector, fn, ...args) {
        const wrapped = `(selector, ...args) =>
            (${fn.toString()})([...document.querySelectorAll(selector)], ...args)`;
        return this.run(wrapped, [selector, ...args]);
    }

    async waitForFunction(fn, { polling = 50, timeout = 30000 } = {}, ...args) {
        const end = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(fn, ...args);
            if (value) return value;
            if (Date.now() > end) throw new Error(`waitForFunction timed out: ${fn}`);
            await sleep(typeof polling === 'number' ? polling : 50);
        }
    }

    // The problems of a document must be drained before it is left.
    async drain() {
        try {
            await this.evaluate(() => undefined);
        } catch {
            // no document to ask (an error page, or one still loading)
        }
    }

    async goto(url) {
        await this.drain();
        await this.use();
        await this.driver.get(url);
    }

    async reload() {
        await this.drain();
        await this.use();
        await this.driver.navigate().refresh();
    }

    async title() {
        await this.use();
        return this.driver.getTitle();
    }

    async bringToFront() {
        await this.use();
    }

    async element(selector) {
        await this.use();
        return this.driver.findElement(By.css(selector));
    }

    // As puppeteer's: the element scrolled into view, then a click at its centre.
    async click(selector, { button = 'left' } = {}) {
        const element = await this.element(selector);
        await this.driver.executeScript(
            "arguments[0].scrollIntoView({ block: 'nearest', inline: 'nearest' });",
            element,
        );
        const which = Button[button.toUpperCase()];
        await this.driver
            .actions({ async: true })
            .move({ origin: element })
            .press(which)
            .release(which)
            .perform();
    }

    async focus(selector) {
        await this.$eval(selector, (element) => element.focus());
    }

    // The window is sized so that the page's viewport (the window less MiniBrowser's
    // toolbar) is `width` × `height`.
    async setViewport({ width, height }) {
        if (this.viewport?.width === width && this.viewport?.height === height) return;
        await this.browserObject.sizeViewport(this, width, height);
        this.viewport = { width, height };
    }

    // As puppeteer's: the viewport as PNG bytes, written to `path` when given.
    async screenshot({ path } = {}) {
        await this.use();
        const bytes = Buffer.from(await this.driver.takeScreenshot(), 'base64');
        if (path !== undefined) writeFileSync(path, bytes);
        return bytes;
    }

    // Leaves this page's origin as a fresh context would find it (no service worker, no
    // cache), drains its problems and gives the window back for the next page.
    async close() {
        try {
            await this.evaluate(async () => {
                if (navigator.serviceWorker) {
                    for (const registration of await navigator.serviceWorker.getRegistrations()) {
                        await registration.unregister();
                    }
                }
                if (window.caches)
                    for (const name of await caches.keys()) await caches.delete(name);
            });
        } catch {
            // an error page: nothing of the site's is kept there
        }
        await this.use();
        await this.driver.get('about:blank');
        this.problemListeners = [];
        this.browserObject.idle.push(this);
        this.context.pages.delete(this);
    }
}

class WebKitContext {
    constructor(browser) {
        this.browser = browser;
        this.pages = new Set();
    }

    async newPage() {
        const page = await this.browser.window(this);
        this.pages.add(page);
        return page;
    }

    async close() {
        for (const page of [...this.pages]) await page.close();
    }
}

// Starts MiniBrowser whose first language is `language` (WebKitGTK takes it from the
// environment at launch), on a display of its own. With `reducedMotion` its pages match
// prefers-reduced-motion: reduce, which WebKitGTK takes from GTK's setting that turns
// animations off; with `darkScheme` prefers-color-scheme: dark, which it takes from a GTK
// theme named as dark (MiniBrowser sets GTK's own preference for a dark theme from the
// desktop's, overriding a settings file). Throws when it cannot start.
export async function launchWebKit(
    language = 'sv-SE',
    { reducedMotion = false, darkScheme = false } = {},
) {
    const home = mkdtempSync(join(tmpdir(), 'vessmar-webkit-'));
    const config = join(home, 'config');
    mkdirSync(join(config, 'gtk-3.0'), { recursive: true });
    writeFileSync(join(config, 'gtk-3.0', 'gtk.css'), gtkCss);
    if (reducedMotion) {
        writeFileSync(
            join(config, 'gtk-3.0', 'settings.ini'),
            '[Settings]\ngtk-enable-animations=false\n',
        );
    }
    const started = [];
    const cleanUp = async () => {
        for (const child of started.reverse()) await endGroup(child);
        rmSync(home, { recursive: true, force: true, maxRetries: 5 });
    };
    try {
        const xvfb = await startXvfb();
        started.push(xvfb.process);
        const port = await freePort();
        const locale = `${language.replace('-', '_')}.UTF-8`;
        const driverProcess = startGroup('dbus-run-session', ['--', webDriver, `--port=${port}`], {
            stdio: 'ignore',
            env: {
                ...process.env,
                DISPLAY: xvfb.display,
                XDG_CONFIG_HOME: config,
                XDG_CACHE_HOME: join(home, 'cache'),
                XDG_DATA_HOME: join(home, 'data'),
                NO_AT_BRIDGE: '1',
                LANG: locale,
                LC_ALL: locale,
                LANGUAGE: language.replace('-', '_'),
                ...(darkScheme ? { GTK_THEME: 'Adwaita:dark' } : {}),
            },
        });
        started.push(driverProcess);
        const server = `http://127.0.0.1:${port}`;
        const ready = Date.now() + 15000;
        for (;;) {
            if (driverProcess.failure) throw driverProcess.failure;
            if (driverProcess.exitCode !== null)
                throw new Error('WebKitWebDriver ended at its start');
            if (await answers(`${server}/status`)) break;
            if (Date.now() > ready) throw new Error('WebKitWebDriver did not answer in 15 s');
            await sleep(50);
        }
        const driver = await new Builder()
            .usingServer(server)
            .withCapabilities({
                browserName: 'MiniBrowser',
                'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
            })
            .build();
        // No window manager gives MiniBrowser's window the keyboard focus; without it the
        // page's document never has the focus and nothing matches :focus. Xvfb gives it to
        // the window under the pointer: the pointer goes to the window's top left corner,
        // clear of the page's components.
        await promisify(execFile)('xdotool', ['mousemove', '1', '1'], {
            env: { ...process.env, DISPLAY: xvfb.display },
        });
        const browser = new WebKitBrowser(driver, language, cleanUp);
        browser.display = xvfb.display;
        return browser;
    } catch (error) {
        await cleanUp();
        throw error;
    }
}

class WebKitBrowser {
    constructor(driver, language, cleanUp) {
        this.driver = driver;
        this.kind = 'webkit';
        this.language = language;
        this.cleanUp = cleanUp;
        this.current = null;
        this.idle = []; // windows whose page was closed, ready for the next page
        this.fresh = true; // the session's first window is still unused
        this.chrome = null; // the window's size less the viewport's, once measured
        this.defaultContext = new WebKitContext(this);
    }

    async switchTo(handle) {
        if (this.current === handle) return;
        await this.driver.switchTo().window(handle);
        this.current = handle;
    }

    // A window for a new page: a closed page's, the session's first, or a new one.
    async window(context) {
        const reused = this.idle.pop();
        let handle;
        if (reused) {
            handle = reused.handle;
        } else if (this.fresh) {
            handle = await this.driver.getWindowHandle();
            this.fresh = false;
        } else {
            await this.driver.switchTo().newWindow('window');
            handle = await this.driver.getWindowHandle();
        }
        this.current = handle;
        const page = new WebKitPage(this, handle, context);
        page.viewport = reused?.viewport ?? null;
        return page;
    }

    async sizeViewport(page, width, height) {
        await page.use();
        const window = this.driver.manage().window();
        // A new window's toolbar may still be laying itself out when it is first measured,
        // so the chrome's size is measured again after a short wait, a few times.
        for (let attempt = 0; attempt < 8; ++attempt) {
            const chrome = this.chrome ?? { width: 0, height: 40 };
            const asked = { width: width + chrome.width, height: height + chrome.height };
            await window.setRect(asked).catch((error) => {
                throw new Error(
                    `MiniBrowser refused a window of ${asked.width} × ${asked.height} for a viewport of ${width} × ${height}: ${error.message}`,
                );
            });
            const [outerWidth, outerHeight, innerWidth, innerHeight] =
                await this.driver.executeScript(
                    'return [outerWidth, outerHeight, innerWidth, innerHeight];',
                );
            if (innerWidth === width && innerHeight === height) return;
            // A window caught while it changes may report an outer size smaller than its
            // viewport; such a chrome would ask for a negative width: measure again.
            const measured = {
                width: outerWidth - innerWidth,
                height: outerHeight - innerHeight,
            };
            if (measured.width >= 0 && measured.height >= 0) this.chrome = measured;
            if (attempt >= 2) await sleep(100 * attempt);
        }
        throw new Error(`MiniBrowser's viewport cannot be ${width} × ${height}`);
    }

    createBrowserContext() {
        return new WebKitContext(this);
    }

    defaultBrowserContext() {
        return this.defaultContext;
    }

    async close() {
        try {
            await this.driver.quit();
        } catch {
            // the session is gone already; its processes are ended below
        }
        await this.cleanUp();
    }
}
