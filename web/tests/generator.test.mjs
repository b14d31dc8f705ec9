// The page generator (web/page.cpp, built for node) on the page's templates: as they
// stand it writes the built site's files; with a fault planted in one, it fails with a
// message that names the file and what is wrong, and writes nothing at all.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
    existsSync,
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

// This folder (import.meta.dirname would need node 20.11; Debian 12's node is 18).
const here = fileURLToPath(new URL('.', import.meta.url));

// The templates from the sources, and the manifest's as configure_file wrote it.
const templateFiles = {
    'index.html.in': join(here, '../index.html.in'),
    'components.html.in': join(here, '../components.html.in'),
    'vessmar.css.in': join(here, '../vessmar.css.in'),
    'touch.css.in': join(here, '../touch.css.in'),
    'manifest.webmanifest.in': join(webBuildFolder, 'manifest.webmanifest.in'),
};
const pageFiles = ['index.html', 'vessmar.css', 'touch.css', 'manifest.webmanifest'];

// Runs the generator on copies of the templates with `change` made to one of them
// ({file, from, to}: `from`, a string or a regular expression, must be found). Returns its
// exit status, its error output and what it wrote.
function generate(change) {
    const folder = mkdtempSync(join(tmpdir(), 'vessmar-page-'));
    try {
        const templates = join(folder, 'templates');
        const site = join(folder, 'site');
        mkdirSync(templates);
        mkdirSync(site);
        for (const [name, path] of Object.entries(templateFiles)) {
            let text = readFileSync(path, 'utf8');
            if (change?.file === name) {
                const found =
                    typeof change.from === 'string'
                        ? text.includes(change.from)
                        : text.search(change.from) >= 0;
                assert.ok(found, `${name} holds ${change.from}`);
                text = text.replace(change.from, change.to);
            }
            writeFileSync(join(templates, name), text);
        }
        const layout = join(folder, 'layout.json');
        const run = spawnSync(
            process.execPath,
            [
                // As CMake runs it: the loader reads the .wasm from the file system.
                '--no-experimental-fetch',
                join(webBuildFolder, 'vessmar_page.js'),
                templates,
                join(templates, 'manifest.webmanifest.in'),
                site,
                layout,
            ],
            { encoding: 'utf8' },
        );
        const written = Object.fromEntries(
            readdirSync(site).map((name) => [name, readFileSync(join(site, name), 'utf8')]),
        );
        if (existsSync(layout)) written['layout.json'] = readFileSync(layout, 'utf8');
        return { status: run.status, stderr: run.stderr, written };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// A fault in a template, and what the generator must say about it.
const faults = [
    {
        fault: 'an unknown placeholder',
        file: 'index.html.in',
        from: '{{caption}}',
        to: '{{captoin}}',
        message: /index\.html\.in: unknown placeholder \{\{captoin\}\}/,
    },
    {
        fault: 'a placeholder without its end',
        file: 'index.html.in',
        from: '{{copyCommand}}',
        to: '{{copyCommand',
        message: /index\.html\.in: "\{\{" without a name and "\}\}" after it: \{\{copyCommand</,
    },
    {
        fault: 'a comment without its end',
        file: 'index.html.in',
        from: 'in its own language. -->',
        to: 'in its own language.',
        message: /index\.html\.in: a comment without its end/,
    },
    {
        fault: "what the table decides left out (the components' places)",
        file: 'vessmar.css.in',
        from: '/*{{componentRules}}*/\n',
        to: '',
        message: /no placeholder \{\{componentRules\}\}/,
    },
    {
        fault: 'a colour left out',
        file: 'index.html.in',
        from: 'stroke="{{errorCrossColour}}"',
        to: 'stroke="#fff"',
        message: /no placeholder \{\{errorCrossColour\}\}/,
    },
    {
        fault: 'HTML in the stylesheet',
        file: 'vessmar.css.in',
        from: '/*{{componentRules}}*/',
        to: '/*{{componentElements}}*/',
        message: /vessmar\.css\.in: \{\{componentElements\}\} is code of another language/,
    },
    {
        fault: 'a text that CSS would read as code',
        file: 'vessmar.css.in',
        from: 'color: ButtonText; width',
        to: 'color: ButtonText; --title: /*{{applicationTitle}}*/; width',
        message: /vessmar\.css\.in: \{\{applicationTitle\}\} is text that CSS would misread/,
    },
    {
        fault: 'a placeholder in the stylesheet outside a comment',
        file: 'vessmar.css.in',
        from: '/*{{clientWidth}}*/',
        to: '{{clientWidth}}',
        message: /vessmar\.css\.in: a placeholder in CSS is written in a comment/,
    },
    {
        fault: 'a CMake placeholder that configure_file has not filled',
        file: 'manifest.webmanifest.in',
        from: '"lang": "sv"',
        to: '"lang": "@VESSMAR_LANGUAGE@"',
        message: /manifest\.webmanifest\.in: the CMake placeholder @VESSMAR_LANGUAGE@ is not/,
    },
    {
        fault: 'an element template for no component',
        file: 'components.html.in',
        from: '<template data-kind="Button">',
        to: '<template data-name="Label55"><b></b></template>\n<template data-kind="Button">',
        message: /components\.html\.in: no component has data-name="Label55"/,
    },
    {
        fault: 'two element templates for one kind',
        file: 'components.html.in',
        from: '<template data-kind="Button">',
        to: '<template data-kind="Button"><b></b></template>\n<template data-kind="Button">',
        message: /components\.html\.in: two templates with data-kind="Button"/,
    },
    {
        fault: 'a kind without its element template',
        file: 'components.html.in',
        from: /^<template data-kind="Button">.*\n/m,
        to: '',
        message: /components\.html\.in: no template for Button1, a Button/,
    },
    {
        fault: "the lines' element template left out",
        file: 'components.html.in',
        from: /^<template data-kind="Line">.*\n/m,
        to: '',
        message: /components\.html\.in: no template for Line1, a Line/,
    },
    {
        fault: 'an element template that leaves out the tab order',
        file: 'components.html.in',
        from: '{{tabindex}}>{{text}}</button>',
        to: '>{{text}}</button>',
        message: /components\.html\.in for Button1: no placeholder \{\{tabindex\}\}/,
    },
    {
        fault: "an element template for another kind's placeholder",
        file: 'components.html.in',
        from: '<span id="{{name}}">{{text}}</span>',
        to: '<span id="{{name}}"{{tabindex}}>{{text}}</span>',
        message: /unknown placeholder \{\{tabindex\}\}/,
    },
];

describe('the page generator', () => {
    it("writes the built site's page files and layout.json from the templates", () => {
        const { status, stderr, written } = generate(null);
        assert.equal(stderr, '');
        assert.equal(status, 0);
        // Its placeholders stand inside strings: the manifest's template is JSON as it is.
        JSON.parse(readFileSync(templateFiles['manifest.webmanifest.in'], 'utf8'));
        for (const name of pageFiles) {
            assert.equal(written[name], readFileSync(join(siteFolder, name), 'utf8'), name);
        }
        assert.equal(
            written['layout.json'],
            readFileSync(join(webBuildFolder, 'layout.json'), 'utf8'),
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
