// The built site's module loader (vessmar.js) and vessmar.wasm under node, without a page:
// what crosses between them (texts of any length both ways, the decimal symbol given,
// none, or asked for only when needed, each outcome's kind and texts, a paste's text),
// also after the module's memory has grown, when every view of it made before is stale. The page's tests see the same calls through the window.
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readLayout } from './support/harness.mjs';
import { loadCalculation } from './support/module.mjs';

// More UTF-16 than the module's first megabyte of memory holds.
const long = '1'.repeat(600_000);
// The order box's text (page.json).
const { orderMessage } = readLayout().texts;

describe('the module loader', () => {
    let calc;
    let memory;
    before(async () => {
        const instantiate = WebAssembly.instantiateStreaming;
        WebAssembly.instantiateStreaming = async (...args) => {
            const result = await instantiate(...args);
            memory = result.instance.exports.memory;
            return result;
        };
        try {
            calc = await loadCalculation();
        } finally {
            WebAssembly.instantiateStreaming = instantiate;
        }
    });

    const answer = (text) => ({
        kind: 'answer',
        label5: text,
        announcement: `Svar: ${text}`,
        boxText: '',
    });
    const box = (kind, text) => ({ kind, label5: '', announcement: '', boxText: text });
    const nothing = { kind: 'nothing', label5: '', announcement: '', boxText: '' };
    const presses = [
        ['13', '3', ',', answer('286')],
        ['170', '85', ',', answer('9,14484184513155E49')],
        ['170', '85', '.', answer('9.14484184513155E49')],
        // No symbol from the browser, or one of two code units: the point.
        ['170', '85', null, answer('9.14484184513155E49')],
        ['170', '85', '٫٫', answer('9.14484184513155E49')],
        ['7', '8', ',', box('orderBox', orderMessage)],
        ['171', '3', ',', box('errorBox', 'Floating point overflow.')],
        ['abc', '1', ',', nothing],
        ['', '', ',', nothing],
        // A text longer than the memory the module started with: the memory grows.
        [long, '1', ',', nothing],
        // And every call after that reads the grown memory.
        ['13', '3', ',', answer('286')],
        ['1', long, ',', nothing],
        ['170', '85', ',', answer('9,14484184513155E49')],
    ];
    it('returns each press as plain data', () => {
        const sizeBefore = memory.buffer.byteLength;
        for (const [n, k, symbol, expected] of presses) {
            assert.deepEqual(
                calc.press(n, k, symbol),
                expected,
                `${n.slice(0, 10)} över ${k.slice(0, 10)}, ${symbol}`,
            );
        }
        assert.ok(memory.buffer.byteLength > sizeBefore, 'the memory grew');
    });

    it('asks for a decimal symbol given as a function only when the answer shows one', () => {
        for (const [n, k, symbol, expected, asked] of [
            ['13', '3', ',', answer('286'), 0],
            ['170', '85', ',', answer('9,14484184513155E49'), 1],
            ['170', '85', null, answer('9.14484184513155E49'), 1],
            // Why: the module's separator when none is known is the point as well; the
            // symbol must still be asked for, or "٫" would never show.
            ['170', '85', '٫', answer('9٫14484184513155E49'), 1],
            ['7', '8', ',', box('orderBox', orderMessage), 0],
            ['171', '3', ',', box('errorBox', 'Floating point overflow.'), 0],
            ['abc', '1', ',', nothing, 0],
        ]) {
            let calls = 0;
            const read = () => {
                ++calls;
                return symbol;
            };
            assert.deepEqual(calc.press(n, k, read), expected, `${n} över ${k}, ${symbol}`);
            assert.equal(calls, asked, `${n} över ${k}: the symbol asked for`);
        }
    });

    it('takes and gives the answer label as copying and fitting it do', () => {
        const longAnswer = `9,${'1'.repeat(600_000)}`;
        for (const [caption, copied, enabled, breaksAt] of [
            ['vänta!', null, false, 6],
            ['286', '286', true, 3],
            ['9,14484184513155E49', '9,14484184513155E49', true, 16],
            ['1,37790096779177E-307', '1,37790096779177E-307', true, 16],
            [longAnswer, longAnswer, true, longAnswer.length],
        ]) {
            assert.equal(calc.answerToCopy(caption), copied, caption.slice(0, 10));
            assert.equal(calc.copyCommandEnabled(caption), enabled, caption.slice(0, 10));
            assert.equal(calc.answerBreak(caption), breaksAt, caption.slice(0, 10));
        }
    });

    it('gives what a field takes of a paste, across the memory both ways', () => {
        for (const [pasted, taken] of [
            ['12\r\n3', '12'],
            ['12\u00003', '12'],
            ['\t7 ab', '\t7 ab'],
            ['\n35', ''],
            ['', ''],
            [`${long}\n2`, long],
        ]) {
            assert.equal(calc.pastedText(pasted), taken, JSON.stringify(pasted.slice(0, 10)));
        }
    });
});
