// Takes the installed app's screenshots, which its install dialog shows (the manifest's
// "screenshots"), from the built page in headless Chromium: a phone's (a touch screen,
// narrow) and a desktop window's (wide), each with the window's first
// worked question answered (its address from page.json, as the app's shortcut opens it),
// in the light scheme. Written as PNG files that are committed (web/screenshots/), so that
// the build copies them and a release stays byte for byte the same; run again by
// scripts/app-screenshots.sh after a change of the page's look.
//     node app-screenshots.mjs SITE OUTPUT-FOLDER
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
    clickButton1,
    launchBrowser,
    readLayout,
    serveSite,
    touchViewport,
    waitForModule,
    withPage,
} from './support/harness.mjs';

const [site, output] = process.argv.slice(2);
// The screenshots as the manifest lists them (web/screenshots/screenshots.json): a narrow
// one on a touch screen, a wide one in a desktop's window.
const appScreenshots = JSON.parse(
    readFileSync(new URL('../screenshots/screenshots.json', import.meta.url), 'utf8'),
).map(({ file, width, height, formFactor }) => ({
    file,
    viewport: formFactor === 'narrow' ? touchViewport(width, height) : { width, height },
}));

if (site === undefined || output === undefined) {
    console.error('usage: node app-screenshots.mjs SITE OUTPUT-FOLDER');
    process.exitCode = 2;
} else {
    const question = readLayout().workedQuestions[0];
    const served = await serveSite(site);
    const browser = await launchBrowser('chromium');
    try {
        for (const { file, viewport } of appScreenshots) {
            await withPage(
                browser,
                new URL(question.address, served.url).href,
                { viewport },
                async ({ page }) => {
                    await page.emulateMediaFeatures([
                        { name: 'prefers-color-scheme', value: 'light' },
                    ]);
                    await waitForModule(page);
                    await clickButton1(page);
                    await page.screenshot({ path: join(output, file) });
                },
            );
        }
    } finally {
        await browser.close();
        await served.stop();
    }
}
