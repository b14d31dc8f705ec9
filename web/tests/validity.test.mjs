// The built site as an outside checker reads it: the Nu HTML Checker (vnu-jar, pinned in
// package-lock.json, on Debian's default Java) finds no error and no warning in any page the
// build renders, in its style sheets, or in its SVG icon. Checked as files, the page's
// policy has no origin for 'self', so the checker reports each of the site's own files that
// the page loads as blocked: those notes, and only those, are left out.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { siteFolder } from './support/harness.mjs';

const require = createRequire(import.meta.url);
const vnuJar = require('vnu-jar'); // the path of vnu.jar

// "Resource violates Content Security Policy (meta tag): external stylesheet “vessmar.css”
// blocked by “style-src” directive." for a file named by a relative address (the site's own).
const ownFileBlocked =
    /^Resource violates Content Security Policy \(meta tag\): external [a-z ]+ “[^“”:]+” blocked by “[a-z-]+” directive\.$/;

// The checker's messages about `files`, as {url, line, type, message}; with `all` false,
// without the site's own files blocked by the file origin.
async function check(files, all = false) {
    let output;
    try {
        output = await promisify(execFile)(
            'java',
            ['-jar', vnuJar, '--format', 'json', '--also-check-css', '--also-check-svg', ...files],
            { maxBuffer: 16 << 20 },
        );
    } catch (error) {
        // The checker exits with 1 when it reports an error; its report is on stderr.
        if (error.stderr === undefined || error.code !== 1) throw error;
        output = error;
    }
    const { messages } = JSON.parse(output.stderr);
    return messages
        .map(({ url, lastLine, type, subType, message }) => ({
            url: new URL(url).href, // "file:/tmp/a" as "file:///tmp/a"
            line: lastLine,
            type: subType ? `${type} ${subType}` : type,
            message,
        }))
        .filter((found) => all || !ownFileBlocked.test(found.message));
}

// The site's pages, style sheets and SVG, and beside them, in a folder of its own, a copy
// of index.html with faults of its own planted (an svg element with a hidden attribute, a
// script from another site and an inline one under the page's policy): checked at once, in
// one start of Java.
describe('the Nu HTML Checker', () => {
    const planted = mkdtempSync(join(tmpdir(), 'vessmar-vnu-'));
    let found;
    before(async () => {
        const page = readFileSync(join(siteFolder, 'index.html'), 'utf8')
            .replace('<svg id="BoxIcon"', '<svg hidden id="BoxIcon"')
            .replace(
                '</head>',
                '<script src="https://example.org/x.js"></script><script>1</script></head>',
            );
        writeFileSync(join(planted, 'index.html'), page);
        const files = readdirSync(siteFolder)
            .filter((name) => /\.(html|css|svg)$/.test(name))
            .map((name) => join(siteFolder, name));
        assert.ok(files.some((file) => file.endsWith('index.html')));
        found = await check([...files, join(planted, 'index.html')]);
    });
    after(() => rmSync(planted, { recursive: true, force: true }));
    const about = (folder) =>
        found
            .filter(({ url }) => url.startsWith(pathToFileURL(folder).href + '/'))
            .map(
                ({ url, line, type, message }) =>
                    `${url.replace(/^.*\//, '')}:${line}: ${type}: ${message}`,
            );

    it('finds nothing in the pages, style sheets and SVG of the built site', () => {
        assert.deepEqual(about(siteFolder), []);
    });

    it("reports the faults of a page but the file origin's blocked files", () => {
        const faults = about(planted);
        assert.equal(faults.length, 3, faults.join('\n'));
        for (const fault of [
            /: error: Attribute “hidden” not allowed on element “svg”/,
            /: info warning: .*“https:\/\/example.org\/x.js” blocked/,
            /: info warning: Inline script violates/,
        ]) {
            assert.ok(
                faults.some((text) => fault.test(text)),
                `${fault} in\n${faults.join('\n')}`,
            );
        }
    });
});
