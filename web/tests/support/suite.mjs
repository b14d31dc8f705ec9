// The frame of a browser test file: one group of tests per engine, each with a browser of
// its own launched before its tests and closed after them, and the built site served.
import { after, before, describe } from 'node:test';
import { browserKinds, browserUnavailable, launchBrowser, siteFolder } from './harness.mjs';
import { serveSite } from './server.mjs';

// Declares the group `title` and in it, for each engine of VESSMAR_BROWSERS (or of
// `engines`), a group named after the engine whose tests `define(suite)` declares; the
// engines' groups run side by side (describeSideBySide); `options` may be left out. Before them
// `suite.browser` is launched (in Swedish; with `reducedMotion` as launchBrowser takes it)
// and, unless `site: false`, `suite.site` serves the built site; both end after the group,
// however its tests ended.
// With `coarsePointer` Firefox is launched with a touch screen's pointer (see emulatesTouch).
// `suite.kind` is the engine's name. A group whose engine cannot run here (WebKit without
// its driver) or that VESSMAR_BROWSERS leaves out is skipped, saying why.
//     await describeEachBrowser('copying', (suite) => {
//         it('copies', () => withPage(suite.browser, suite.site.url, async ({ page }) => {}));
//     });
export async function describeEachBrowser(title, options, define) {
    if (define === undefined) [options, define] = [{}, options];
    const {
        engines = browserKinds,
        site = true,
        reducedMotion = false,
        coarsePointer = false,
    } = options;
    const reasons = await Promise.all(
        engines.map((kind) =>
            browserKinds.includes(kind)
                ? browserUnavailable(kind)
                : `VESSMAR_BROWSERS (${browserKinds.join(' ')}) leaves ${kind} out`,
        ),
    );
    describeSideBySide(title, () => {
        for (const [i, kind] of engines.entries()) {
            describe(kind, { skip: reasons[i] ?? false, concurrency: false }, () => {
                const suite = { kind, browser: null, site: null };
                before(async () => {
                    if (site) suite.site = await serveSite(siteFolder);
                    suite.browser = await launchBrowser(kind, 'sv-SE', {
                        reducedMotion,
                        coarsePointer,
                    });
                });
                after(async () => {
                    await suite.browser?.close();
                    await suite.site?.stop();
                });
                define(suite);
            });
        }
    });
}

// Declares the group `title`, whose groups (declared by `define`, each with
// `concurrency: false`, so that its own tests run one after another) run side by side: one
// engine's group for each engine, each with browsers of its own. A file then takes about
// as long as its slowest engine, not as the engines together, and the machine's
// processors are kept busier, as a browser test waits on its browser much of its time.
export function describeSideBySide(title, define) {
    describe(title, { concurrency: true }, define);
}
