// Lighthouse (pinned in package-lock.json) on a page, in a headless Chromium of its own: the
// report's categories and audits (lhr). `preset` is Lighthouse's own: 'phone' (its default:
// a mid-range phone on slow 4G, the processor four times slower, simulated) or 'desktop'.
import lighthouse, { desktopConfig } from 'lighthouse';
import { launchBrowser } from './harness.mjs';

export async function runLighthouse(url, { preset = 'phone', categories }) {
    const browser = await launchBrowser('chromium');
    try {
        const port = Number(new URL(browser.wsEndpoint()).port);
        const flags = { port, output: 'json', logLevel: 'error', onlyCategories: categories };
        const result = await lighthouse(
            url,
            flags,
            preset === 'desktop' ? desktopConfig : undefined,
        );
        return result.lhr;
    } finally {
        await browser.close();
    }
}

// The audits of `category` in `lhr` that did not score in full, as "id: title (score)".
export function shortOf(lhr, category) {
    return lhr.categories[category].auditRefs
        .map(({ id }) => lhr.audits[id])
        .filter(
            ({ score, scoreDisplayMode }) =>
                scoreDisplayMode !== 'notApplicable' &&
                scoreDisplayMode !== 'informative' &&
                scoreDisplayMode !== 'manual' &&
                score !== null &&
                score < 1,
        )
        .map(({ id, title, score }) => `${id}: ${title} (${score})`);
}
