// The page's renderer (web/render.py) on the page's templates and the data the build wrote
// (page.json, icons.json): as they stand it writes the built site's files; with a fault
// planted in a template or in the data, it fails with a message that names the file or the
// value and what is wrong, and writes nothing at all.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
    cpSync,
    mkdirSync,
    mkdtempSync,
    readdirSync,
    readFileSync,
    rmSync,
    writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteFolder, webBuildFolder } from './support/harness.mjs';

// The sources' folder (import.meta.dirname would need node 20.11; Debian 12's node is 18).
const web = fileURLToPath(new URL('..', import.meta.url));
const templates = readdirSync(web).filter((name) => name.endsWith('.jinja'));
const pageFiles = ['index.html', 'vessmar.css', 'manifest.webmanifest'];

function render(args) {
    return spawnSync('python3', [join(web, 'render.py'), ...args], { encoding: 'utf8' });
}

function readFolder(folder) {
    return Object.fromEntries(
        readdirSync(folder).map((name) => [name, readFileSync(join(folder, name), 'utf8')]),
    );
}

// Renders the page's files from copies of the templates and the data with `change` made to
// one of them: {file, from, to} in a template (`from`, a string or a regular expression,
// must be found), or {data(page, icons)} changing the data in place. Returns the renderer's
// exit status, its error output and what it wrote.
function generate(change) {
    const folder = mkdtempSync(join(tmpdir(), 'vessmar-page-'));
    try {
        const source = join(folder, 'templates');
        const site = join(folder, 'site');
        mkdirSync(source);
        mkdirSync(site);
        for (const name of templates) {
            let text = readFileSync(join(web, name), 'utf8');
            if (change?.file === name) {
                const found =
                    typeof change.from === 'string'
                        ? text.includes(change.from)
                        : text.search(change.from) >= 0;
                assert.ok(found, `${name} holds ${change.from}`);
                text = text.replace(change.from, change.to);
            }
            writeFileSync(join(source, name), text);
        }
        const page = JSON.parse(readFileSync(join(webBuildFolder, 'page.json'), 'utf8'));
        const icons = JSON.parse(readFileSync(join(web, 'icons.json'), 'utf8'));
        change?.data?.(page, icons);
        writeFileSync(join(folder, 'page.json'), JSON.stringify(page));
        writeFileSync(join(folder, 'icons.json'), JSON.stringify(icons));
        const run = render([
            'page',
            join(folder, 'page.json'),
            join(folder, 'icons.json'),
            join(web, 'screenshots', 'screenshots.json'),
            source,
            site,
        ]);
        return { status: run.status, stderr: run.stderr, written: readFolder(site) };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// A fault in a template or in the data, and what the renderer must say about it.
const faults = [
    {
        fault: 'a value that the data does not hold',
        file: 'index.html.jinja',
        from: '{{ window.caption }}',
        to: '{{ window.captoin }}',
        message: /index\.html\.jinja:\d+: 'dict object' has no attribute 'captoin'/,
    },
    {
        fault: 'a top-level value that the data does not hold',
        file: 'index.html.jinja',
        from: '{{ texts.copyCommand }}',
        to: '{{ copyCommand }}',
        message: /index\.html\.jinja:\d+: 'copyCommand' is undefined/,
    },
    {
        fault: 'a text the C++ no longer writes',
        data: (page) => delete page.texts.refusalHintBody,
        message: /index\.html\.jinja:\d+: 'dict object' has no attribute 'refusalHintBody'/,
    },
    {
        fault: 'a value tag without its end',
        file: 'index.html.jinja',
        from: '{{ texts.copyCommand }}',
        to: '{{ texts.copyCommand',
        message: /index\.html\.jinja:\d+: unexpected '\/'/,
    },
    {
        fault: 'a comment without its end',
        file: 'index.html.jinja',
        from: '("Svar: 286"), unseen. #}',
        to: '("Svar: 286"), unseen.',
        message: /index\.html\.jinja:\d+: a comment without its end/,
    },
    {
        fault: 'an object written as text',
        file: 'index.html.jinja',
        from: '{{ rules | tojson }}',
        to: '{{ rules }}',
        message: /index\.html\.jinja:\d+: an object or array of the data: .* only through tojson/,
    },
    {
        fault: 'a text that CSS would read as code',
        file: 'vessmar.css.jinja',
        from: 'color: var(--buttonText); width',
        to: 'color: var(--buttonText); --title: {{ texts.applicationTitle }}; width',
        message: /vessmar\.css\.jinja:\d+: 'n över k' is text that CSS would misread/,
    },
    {
        fault: 'a text in the manifest that is not written as JSON',
        file: 'manifest.webmanifest.jinja',
        from: '"name": {{ texts.applicationTitle | tojson }}',
        to: '"name": "{{ texts.applicationTitle }}"',
        message: /manifest\.webmanifest\.jinja:\d+: 'n över k' is text that JSON takes only/,
    },
    {
        fault: 'a kind of component without its element',
        file: 'index.html.jinja',
        from: /^{% elif row\.kind == "Button" %}\n.*\n/m,
        to: '',
        message: /index\.html\.jinja:\d+: no element for a component of the kind Button/,
    },
    {
        fault: 'a template that is missing',
        file: 'vessmar.css.jinja',
        from: '{% import "layout.css.jinja"',
        to: '{% import "layouts.css.jinja"',
        message: /no template layouts\.css\.jinja/,
    },
];

describe("the page's renderer", () => {
    it("writes the built site's page files from the templates and the data", () => {
        const { status, stderr, written } = generate(null);
        assert.equal(stderr, '');
        assert.equal(status, 0);
        assert.deepEqual(Object.keys(written).sort(), [...pageFiles].sort());
        for (const name of pageFiles) {
            assert.equal(written[name], readFileSync(join(siteFolder, name), 'utf8'), name);
        }
        JSON.parse(written['manifest.webmanifest']);
    });

    it('gives each field and the button a tabindex when the document order is not the tab order', () => {
        const { status, stderr, written } = generate({
            data: (page) => {
                page.documentOrderIsTabOrder = false;
            },
        });
        assert.equal(status, 0, stderr);
        const tabIndices = [...written['index.html'].matchAll(/id="(\w+)"[^>]* tabindex="(\d+)"/g)];
        assert.deepEqual(
            tabIndices.map(([, id, index]) => [id, index]),
            [
                ['Edit1', '1'],
                ['Edit2', '2'],
                ['Button1', '3'],
            ],
        );
    });

    for (const { fault, message, ...change } of faults) {
        it(`fails on ${fault} and writes nothing`, () => {
            const { status, stderr, written } = generate(change);
            assert.equal(status, 1, stderr);
            assert.match(stderr, message);
            assert.deepEqual(Object.keys(written), []);
        });
    }
});

describe("the service worker's renderer", () => {
    // Renders sw.js for a copy of the built site with `change(folder)` made to it, for the
    // files the built sw.js lists.
    function worker(change) {
        const folder = mkdtempSync(join(tmpdir(), 'vessmar-site-'));
        try {
            cpSync(siteFolder, folder, { recursive: true });
            const built = readFileSync(join(folder, 'sw.js'), 'utf8');
            const files = [...built.matchAll(/\['([^']+)', 'sha384-/g)].map(([, file]) =>
                file === './' ? 'index.html' : file,
            );
            change?.(folder);
            const run = render(['worker', web, folder, ...files]);
            assert.equal(run.status, 0, run.stderr);
            return { built, written: readFileSync(join(folder, 'sw.js'), 'utf8') };
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    }

    const listed = (worker) =>
        Object.fromEntries(
            [...worker.matchAll(/\['([^']+)', '(sha384-[^']+)'\]/g)].map((m) => m.slice(1)),
        );
    const version = (worker) => /const version = '(vessmar-[0-9a-f]{16})';/.exec(worker)[1];

    it("writes the built site's sw.js again from the same files", () => {
        const { built, written } = worker(null);
        assert.equal(written, built);
    });

    it('gives a changed file a new digest and the worker a new version', () => {
        const { built, written } = worker((folder) =>
            writeFileSync(join(folder, 'main.js'), 'console.log(2);\n'),
        );
        const before = listed(built);
        const after = listed(written);
        // Subresource Integrity's digest of the new text, as a browser checks it.
        const digest = createHash('sha384').update('console.log(2);\n').digest('base64');
        assert.equal(after['main.js'], `sha384-${digest}`);
        for (const file of Object.keys(before).filter((file) => file !== 'main.js')) {
            assert.equal(after[file], before[file], file);
        }
        assert.notEqual(version(written), version(built));
    });
});
