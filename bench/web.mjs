// Figures of the browser page in headless Chromium: what a first visit loads (gzip),
// first paint against a floor page (the same HTML without the script and the module),
// the time to the first possible press and a press's latency; then the same first paint
// and first possible press on a simulated slow phone, and the first paint on that phone
// with a touch screen, against an earlier build's page when one is given.
//   node bench/web.mjs <site folder> [rounds] [earlier site folder]
//   (bench/web.sh builds the site first)
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, serveSite } from '../web/tests/support/harness.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const rounds = Number(process.argv[3] ?? 21);
const earlier = process.argv[4] === undefined ? null : resolve(process.argv[4]);
// The slow phone's loads take seconds each: fewer rounds.
const slowRounds = Math.max(3, Math.ceil(rounds / 3));

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
const range = (values) => `${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;
const gzipped = (file) => gzipSync(readFileSync(file), { level: 9 }).length;

// The floor: the page's own HTML text without its script, beside the site's files.
const folder = mkdtempSync(join(tmpdir(), 'vessmar-bench-'));
cpSync(site, folder, { recursive: true });
const html = readFileSync(join(site, 'index.html'), 'utf8');
writeFileSync(
    join(folder, 'floor.html'),
    html
        .replace(/<script[^>]*><\/script>\n/, '')
        .replace(/<link rel="(module)?preload"[^>]*>\n/g, ''),
);
// The earlier build's site beside it, as earlier/.
if (earlier !== null) cpSync(earlier, join(folder, 'earlier'), { recursive: true });

// Compressed, as a host sends them.
const server = await serveSite(folder, { gzip: true });
const browser = await launchBrowser('chromium');

// The simulated slow phone: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, and a
// processor 4 times slower than this machine's.
const slowPhone = {
    network: { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 },
    cpuSlowdown: 4,
};

// A phone's touch screen: 360 × 640, a coarse primary pointer (the touch layout's rules).
const touchPhone = { width: 360, height: 640, isMobile: true, hasTouch: true };

// A page in a fresh private context (nothing cached, no service worker), timed from the
// navigation's start: first paint, first contentful paint, and when the module's
// instance was made (for a page with the module), on this machine or the slow phone.
async function load(path, { slow = false, touch = false, from = server } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (touch) await page.setViewport(touchPhone);
    if (slow) {
        await page.emulateNetworkConditions(slowPhone.network);
        await page.emulateCPUThrottling(slowPhone.cpuSlowdown);
    }
    await page.evaluateOnNewDocument(() => {
        const original = WebAssembly.instantiateStreaming;
        WebAssembly.instantiateStreaming = async function (...args) {
            const result = await original.apply(this, args);
            window.instantiatedAt = performance.now();
            return result;
        };
    });
    await page.goto(from.url + path, { waitUntil: 'load' });
    const figures = await page.evaluate(async (withModule) => {
        const paint = (name) =>
            performance.getEntriesByType('paint').find((entry) => entry.name === name)?.startTime;
        while (paint('first-contentful-paint') === undefined) {
            await new Promise((done) => requestAnimationFrame(done));
        }
        let ready;
        if (withModule) {
            while (window.instantiatedAt === undefined) {
                await new Promise((done) => setTimeout(done, 1));
            }
            // The module is ready once the instance's start-up has run: at the next task.
            await new Promise((done) => setTimeout(done, 0));
            ready = window.instantiatedAt;
        }
        return {
            firstPaint: paint('first-paint'),
            contentful: paint('first-contentful-paint'),
            ready,
        };
    }, !path.endsWith('floor.html'));
    return { page, context, figures };
}

// First visit: every file the page and its service worker were sent (a 304 sends none),
// gzip-compressed.
server.responses.length = 0;
{
    const { page, context } = await load('');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    await context.close();
}
let total = 0;
let sent = 0;
console.log('First visit, every response (the service worker checks each file again):');
for (const { path, status } of server.responses) {
    const file = path.endsWith('/') ? `${path}index.html` : path;
    const size = status === 200 ? gzipped(join(folder, file)) : 0;
    total += size;
    sent += status === 200 ? 1 : 0;
    console.log(`  ${path.padEnd(24)} ${status} ${String(size).padStart(6)} bytes gzip`);
}
console.log(`  total ${(total / 1024).toFixed(1)} KiB gzip in ${sent} files sent`);
const siteTotal = readdirSync(site).reduce((sum, name) => sum + gzipped(join(site, name)), 0);
console.log(`  the site's files once each: ${(siteTotal / 1024).toFixed(1)} KiB gzip`);

// First paint against the floor, interleaved, the order alternating between rounds.
const pairs = [];
const readies = [];
for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? ['', 'floor.html'] : ['floor.html', ''];
    const result = {};
    for (const path of order) {
        const { context, figures } = await load(path);
        result[path] = figures;
        await context.close();
    }
    pairs.push([result[''].contentful, result['floor.html'].contentful]);
    readies.push(result[''].ready);
}
const ratios = pairs.map(([page, floor]) => page / floor);
console.log(`\nFirst contentful paint, ${rounds} rounds, medians (min–max):`);
console.log(
    `  page  ${median(pairs.map((p) => p[0])).toFixed(1)} ms (${range(pairs.map((p) => p[0]))})`,
);
console.log(
    `  floor ${median(pairs.map((p) => p[1])).toFixed(1)} ms (${range(pairs.map((p) => p[1]))})`,
);
console.log(
    `  paired ratio ${median(ratios).toFixed(3)} (${Math.min(...ratios).toFixed(3)}–${Math.max(...ratios).toFixed(3)})`,
);
console.log(
    `Module ready (first possible press) ${median(readies).toFixed(1)} ms (${range(readies)}) after the navigation's start`,
);

// A press's latency: from the click to the frame that paints the answer; and the script's
// share, from the click to Label5's new text.
{
    const { page, context } = await load('');
    const latency = await page.evaluate(async () => {
        const edit1 = document.getElementById('Edit1');
        const edit2 = document.getElementById('Edit2');
        const label5 = document.getElementById('Label5');
        const button1 = document.getElementById('Button1');
        const results = {};
        for (const [name, n, k] of [
            ['short answer "286"', '13', '3'],
            ['scientific answer', '170', '85'],
        ]) {
            const scripts = [];
            const painted = [];
            for (let i = 0; i < 200; ++i) {
                [edit1.value, edit2.value] = i % 2 === 0 ? [n, k] : ['5', '2'];
                const changed = new Promise((done) => {
                    new MutationObserver((_, observer) => {
                        observer.disconnect();
                        done(performance.now());
                    }).observe(label5, { childList: true, characterData: true, subtree: true });
                });
                const start = performance.now();
                button1.click();
                scripts.push((await changed) - start);
                // The answer is painted in the frame after the next animation frame starts.
                await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
                painted.push(performance.now() - start);
            }
            const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
            // The clock's steps are 0.1 ms: the script's share as a mean.
            const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
            results[name] = { script: mean(scripts), painted: median(painted) };
        }
        return results;
    });
    console.log('\nOne press (200 each; click to new text a mean, to the painted frame a median):');
    for (const [name, figures] of Object.entries(latency)) {
        console.log(
            `  ${name.padEnd(20)} click to new text ${figures.script.toFixed(3)} ms, to the painted frame ${figures.painted.toFixed(1)} ms`,
        );
    }
    await context.close();
}

// The page, the floor and the earlier build's page (when given), each loaded on the slow
// phone (with `options` for load()) slowRounds times, interleaved, the order turning each
// round; `inspect(page)` may add figures of its own to each load's. The figures by name.
async function slowPhoneRounds(options, inspect = async () => ({})) {
    const pages = {
        page: '',
        floor: 'floor.html',
        ...(earlier !== null && { earlier: 'earlier/' }),
    };
    const names = Object.keys(pages);
    const figures = Object.fromEntries(names.map((name) => [name, []]));
    for (let round = 0; round < slowRounds; ++round) {
        for (const name of names.map((_, i) => names[(i + round) % names.length])) {
            const {
                page,
                context,
                figures: measured,
            } = await load(pages[name], {
                slow: true,
                ...options,
            });
            figures[name].push({ ...measured, ...(await inspect(page)) });
            await context.close();
        }
    }
    return figures;
}
const show = (values) => `${median(values).toFixed(0)} ms (${range(values)})`;

// The slow phone: first paint and the first possible press of the page (and of the earlier
// build's), and the first paint of the floor.
{
    const figures = await slowPhoneRounds({});
    const names = Object.keys(figures);
    const of = (name, key) => figures[name].map((measured) => measured[key]);
    console.log(
        `\nSlow phone (150 ms round trip, 1.6 Mbit/s, processor 4x slower), ${slowRounds} rounds, medians (min–max):`,
    );
    for (const name of names) {
        const module = name === 'floor' ? '' : `, first possible press ${show(of(name, 'ready'))}`;
        console.log(
            `  ${name.padEnd(8)} first paint ${show(of(name, 'firstPaint'))}, contentful ${show(of(name, 'contentful'))}${module}`,
        );
    }
    const paired = (name, key, against) =>
        median(figures[name].map((measured, i) => measured[key] / figures[against][i][key]));
    console.log(
        `  first contentful paint, page against the floor: paired ratio ${paired('page', 'contentful', 'floor').toFixed(3)}`,
    );
    // A tap made as soon as the window has painted is answered once the module is ready.
    const pressRatio = (name) =>
        median(figures[name].map((measured, i) => measured.ready / figures.floor[i].firstPaint));
    console.log(
        `  first possible press against the floor's first paint: paired ratio ${pressRatio('page').toFixed(3)}`,
    );
    if (earlier !== null) {
        console.log(
            `  earlier against the floor: paired ratio ${paired('earlier', 'contentful', 'floor').toFixed(3)}`,
        );
        console.log(
            `  earlier's first possible press against the floor's first paint: paired ratio ${pressRatio('earlier').toFixed(3)}`,
        );
        const sooner = figures.page.map((measured, i) => figures.earlier[i].ready - measured.ready);
        console.log(
            `  first possible press sooner than the earlier build: ${median(sooner).toFixed(0)} ms (${range(sooner)}), paired`,
        );
    }
}

// The slow phone with a touch screen: the page's first paint with the touch layout against
// the floor's (the same HTML and style without the script), and the earlier build's when
// given; compressed, as a host sends them, and as they are, as serve.py sends them to a
// client that asks for no compression.
const plainServer = await serveSite(folder);
for (const [coding, from] of [
    ['gzip', server],
    ['uncompressed', plainServer],
]) {
    const figures = await slowPhoneRounds({ touch: true, from }, async (page) => ({
        coarse: await page.evaluate(() => matchMedia('(pointer: coarse)').matches),
    }));
    const names = Object.keys(figures);
    const of = (name, key) => figures[name].map((measured) => measured[key]);
    const coarse = names.every((name) => figures[name].every((measured) => measured.coarse));
    console.log(
        `\nSlow phone with a touch screen (360 × 640, coarse pointer: ${coarse}), ${coding}, ${slowRounds} rounds, medians (min–max):`,
    );
    for (const name of names)
        console.log(
            `  ${name.padEnd(8)} first paint ${show(of(name, 'firstPaint'))}, contentful ${show(of(name, 'contentful'))}`,
        );
    for (const name of names.filter((one) => one !== 'floor')) {
        const ratios = figures[name].map(
            (measured, i) => measured.contentful / figures.floor[i].contentful,
        );
        console.log(
            `  first contentful paint, ${name} against the floor: paired ratio ${median(ratios).toFixed(3)} (${range(ratios)})`,
        );
    }
}
await plainServer.stop();

await browser.close();
await server.stop();
rmSync(folder, { recursive: true, force: true });
