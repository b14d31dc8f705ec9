// The built site's calculation module under node, without a page, as the page's tests
// take what it decides (a paste's text, an answer) to compare the page with.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { readLayout, siteFolder } from './harness.mjs';

// The loader fetches vessmar.wasm beside itself; node's fetch takes no file URL.
export async function loadCalculation() {
    const realFetch = globalThis.fetch;
    globalThis.fetch = async (url) =>
        new Response(readFileSync(new URL(url)), {
            headers: { 'content-type': 'application/wasm' },
        });
    try {
        const loader = await import(pathToFileURL(join(siteFolder, 'vessmar.js')).href);
        return await loader.default(readLayout().module);
    } finally {
        globalThis.fetch = realFetch;
    }
}
