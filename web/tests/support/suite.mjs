// The frame of a browser test file: one group of tests per engine, each with a browser of
// its own launched before its tests and closed after them, and the built site served.
import { after, before, describe } from 'node:test';
import { browserKinds, browserUnavailable, launchBrowser, siteFolder } from './harness.mjs';
import { serveSite } from './server.mjs';

// Declares, for each engine of VESSMAR_BROWSERS (or of `engines`), a group "ENGINE: title"
// whose tests `define(suite)` declares; `options` may be left out. Before them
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
    for (const [i, kind] of engines.entries()) {
        describe(`${kind}: ${title}`, { skip: reasons[i] ?? false }, () => {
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
}
