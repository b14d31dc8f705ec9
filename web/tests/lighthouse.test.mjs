// The page as Lighthouse audits it, served by web/hosting/serve.py with the headers a host
// sends: accessibility, best practices and SEO in full on its phone preset. None of these
// depends on timing; the performance category is measured in bench/lighthouse.mjs, never
// here.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import { browserKinds, serveAsRunSh, siteFolder } from './support/harness.mjs';
import { runLighthouse, shortOf } from './support/lighthouse.mjs';

const categories = ['accessibility', 'best-practices', 'seo'];

const skip =
    !browserKinds.includes('chromium') &&
    'Lighthouse runs in Chromium, which VESSMAR_BROWSERS leaves out';

it('scores accessibility, best practices and SEO in full', { skip }, async () => {
    const served = await serveAsRunSh(siteFolder);
    try {
        const lhr = await runLighthouse(served.url, { categories });
        assert.equal(lhr.runtimeError, undefined, lhr.runtimeError?.message);
        const scores = Object.fromEntries(
            categories.map((name) => [name, lhr.categories[name].score]),
        );
        const short = categories.flatMap((name) => shortOf(lhr, name));
        assert.deepEqual(
            { scores, short },
            { scores: Object.fromEntries(categories.map((name) => [name, 1])), short: [] },
        );
    } finally {
        await served.stop();
    }
});
