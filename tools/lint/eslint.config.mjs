// The JavaScript checks (scripts/lint.sh runs them from the repository's root with
// --config tools/lint/eslint.config.mjs): eslint's recommended rules, which find faults
// (undefined names, unused variables, unreachable code), and a few that keep the code in
// one idiom. Layout is prettier's (.prettierrc.json at the root), so no layout rules here.
import js from '@eslint/js';
import globals from 'globals';

export default [
    js.configs.recommended,
    {
        rules: {
            // `x == null` stays: the one test for "null or undefined".
            eqeqeq: ['error', 'always', { null: 'ignore' }],
            'no-var': 'error',
            'prefer-const': 'error',
        },
    },
    // The page's script and the calculation's loader: modules in the browser.
    {
        files: ['web/main.js', 'web/vessmar.js'],
        languageOptions: { sourceType: 'module', globals: globals.browser },
    },
    // The service worker's template (web/sw.js.jinja), which scripts/lint.sh checks as
    // web/sw.js with each Jinja statement read as a comment.
    {
        files: ['web/sw.js'],
        languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    },
    // The kill switch, a service worker deployed as sw.js to withdraw the page's worker.
    {
        files: ['web/hosting/sw-kill.js'],
        languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    },
    // The tests and the benchmark run in node, and hand functions to the browser to run
    // in the page (page.evaluate, executeScript): those see the browser's names.
    {
        files: ['web/tests/**/*.mjs', 'bench/**/*.mjs'],
        languageOptions: {
            sourceType: 'module',
            globals: { ...globals.node, ...globals.browser },
        },
    },
];
