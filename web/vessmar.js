// The calculation module's loader, an ES module: instantiates vessmar.wasm (beside this
// file; index.html preloads it) and wraps its plain exports (web/binding.cpp says how
// texts cross) into the calls the page makes:
//   press(n, k, decimalSymbol) -> { kind, label5, announcement, boxText }
//       kind "answer", "orderBox", "nothing" or "errorBox"; the texts a kind does not
//       name are empty; decimalSymbol a string, null when the browser gave none, or a
//       function giving one of these, called only for an answer that shows the symbol
//   answerToCopy(label5Caption) -> the text copying takes, or null
//   copyCommandEnabled(label5Caption) -> boolean
//   answerBreak(answer) -> where the answer may break when it cannot fit its line (the
//       index of its exponent, or its length)
//   pastedText(pasted) -> what a field takes of the pasted text
// The default export, load(moduleInterface, compiled), resolves to an object with these five
// once the module is ready. `moduleInterface` is the module's numbers as page.json's "module"
// holds them (web/wasminterface.h, written once there): the slots' numbers, vessmarPress's
// arguments, the outcome kinds' names by their values, and the kind that asks for the
// decimal symbol. `compiled` is vessmar.wasm compiled (a promise of its WebAssembly.Module:
// the page starts compiling before this loader has arrived); without it the loader fetches
// and compiles the module itself.

export default async function load({ slots, symbols, kinds, symbolNeeded }, compiled) {
    const imports = {
        // Memory may grow during a call; every view below is made after the call.
        env: { emscripten_notify_memory_growth() {} },
        // Reached only when the module gives up (out of memory): the call fails.
        wasi_snapshot_preview1: {
            proc_exit(code) {
                throw new Error(`vessmar.wasm stopped (${code})`);
            },
        },
    };
    const instance = compiled
        ? await WebAssembly.instantiate(await compiled, imports)
        : (
              await WebAssembly.instantiateStreaming(
                  fetch(new URL('vessmar.wasm', import.meta.url), { credentials: 'same-origin' }),
                  imports,
              )
          ).instance;
    const wasm = instance.exports;
    wasm._initialize();
    const utf16 = new TextDecoder('utf-16le');

    // Copies `text` into the slot.
    const put = (slot, text) => {
        const at = wasm.vessmarInput(slot, text.length);
        if (at === 0) throw new Error('vessmar.wasm has no memory for the text');
        const units = new Uint16Array(wasm.memory.buffer, at, text.length);
        for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    };
    // The result at `at`: its kind and its two texts.
    const read = (at) => {
        const [kind, text1, length1, text2, length2] = new Uint32Array(wasm.memory.buffer, at, 5);
        const text = (start, length) =>
            utf16.decode(new Uint16Array(wasm.memory.buffer, start, length));
        return { kind, first: text(text1, length1), second: text(text2, length2) };
    };

    return {
        press(n, k, decimalSymbol) {
            put(slots.n, n);
            put(slots.k, k);
            const pressWith = (symbol) => {
                if (typeof symbol === 'string') put(slots.symbol, symbol);
                return wasm.vessmarPress(typeof symbol === 'string' ? symbols.given : symbols.none);
            };
            let at;
            if (typeof decimalSymbol === 'function') {
                at = wasm.vessmarPress(symbols.unread);
                if (new Uint32Array(wasm.memory.buffer, at, 1)[0] === symbolNeeded) {
                    at = pressWith(decimalSymbol());
                }
            } else {
                at = pressWith(decimalSymbol);
            }
            const { kind, first, second } = read(at);
            const answer = kinds[kind] === 'answer';
            return {
                kind: kinds[kind],
                label5: answer ? first : '',
                announcement: second,
                boxText: answer ? '' : first,
            };
        },
        answerToCopy(label5Caption) {
            put(slots.n, label5Caption);
            const { kind, first } = read(wasm.vessmarAnswerToCopy());
            return kind === 1 ? first : null;
        },
        copyCommandEnabled(label5Caption) {
            put(slots.n, label5Caption);
            return wasm.vessmarCopyCommandEnabled() === 1;
        },
        answerBreak(answer) {
            put(slots.n, answer);
            return wasm.vessmarAnswerBreak();
        },
        pastedText(pasted) {
            put(slots.n, pasted);
            return read(wasm.vessmarPastedText()).first;
        },
    };
}
