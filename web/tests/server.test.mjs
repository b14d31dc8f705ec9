// The page tests' own server (support/server.mjs), without a browser: it serves only what
// is inside its folder, with the types (and on request the headers) serve.py sends.
import { after, before, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hostHeaders, serveSite } from './support/server.mjs';

let work;
let site;
before(async () => {
    work = mkdtempSync(join(tmpdir(), 'vessmar-server-'));
    // The site, and beside it a folder whose name starts with the site's.
    for (const [file, text] of [
        ['site/index.html', 'page'],
        ['site/vessmar.wasm', 'module'],
        ['site2/index.html', 'sibling'],
        ['site2/secret.txt', 'sibling'],
    ]) {
        mkdirSync(join(work, file, '..'), { recursive: true });
        writeFileSync(join(work, file), text);
    }
    site = await serveSite(join(work, 'site'));
});
after(async () => {
    await site?.stop();
    rmSync(work, { recursive: true, force: true });
});

it('serves nothing outside its folder', async () => {
    for (const [path, status] of [
        ['..%2fsite2/', 404],
        ['..%2fsite2/secret.txt', 404],
        ['%2e%2e%2fsite2%2fsecret.txt', 404],
        ['%2e%2e/site2/secret.txt', 404],
        ['%zz', 400],
        ['', 200],
    ]) {
        const response = await fetch(site.url + path);
        const body = await response.text();
        assert.equal(response.status, status, path);
        assert.doesNotMatch(body, /sibling/, path);
    }
});

it("sends serve.py's types and, when asked, the host's headers", async () => {
    const hosted = await serveSite(join(work, 'site'), { hostHeaders: true });
    const response = await fetch(`${hosted.url}vessmar.wasm`).finally(() => hosted.stop());
    assert.equal(response.headers.get('content-type'), 'application/wasm');
    const host = hostHeaders('/vessmar.wasm');
    assert.match(host['content-security-policy'], /frame-ancestors 'none'/);
    for (const [name, value] of Object.entries(host)) {
        if (name !== 'cache-control') assert.equal(response.headers.get(name), value, name);
    }
    assert.equal(hostHeaders('/sw.js')['cache-control'], 'no-cache');
});
