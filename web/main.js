// The window's behaviour on the page: the press through the calculation module, the
// order and error boxes, the keys, the default-button look, the typing filter, pasting,
// copying the answer, the announcement after a press, the regional decimal separator, and
// what the answer label says while a press waits for the module or when it cannot start.
// Every rule comes from the window's description in C++: through the module, or, where it
// must hold before the module has loaded (keys, typing), as data the page generator wrote
// into the page. This script only wires the page's events to them.

// The calculation module, fetched while the window paints (index.html preloads it and its
// loader) and compiled before anything else here: it compiles off the main thread while
// the rest of the script runs, and on a slow phone its compiling is what the first answer
// waits for longest. Its loader (vessmar.js) is imported here rather than by an import
// statement, so that a loader that is missing or broken is reported as a module that
// cannot start is, where a failed import statement would stop this script before it ran.
// Until the module is ready, presses wait. A start that fails is reported by showFailure,
// whose retry starts it again.
let calc = null;
let calcReady = null;
let loaderFailures = 0;
function startCalculation() {
    calcReady = (async () => {
        // The page needs both; without them it would start and then fail at a press.
        if (!hasWebAssemblyAndDialog()) {
            throw new Error('this browser has no WebAssembly or no <dialog>');
        }
        // As the loader would fetch it, so that the preloaded response is taken.
        const compiled = WebAssembly.compileStreaming(
            fetch(new URL('vessmar.wasm', import.meta.url), { credentials: 'same-origin' }),
        );
        // A failure is reported by the loader, which takes it; or the loader failed first.
        compiled.catch(() => {});
        // The browser keeps a failed import for its address: a retry asks under another.
        const loader = await import(
            loaderFailures === 0 ? './vessmar.js' : `./vessmar.js?retry=${loaderFailures}`
        ).catch((error) => {
            ++loaderFailures;
            throw error;
        });
        const moduleInterface = document.getElementById('Form2').dataset.module;
        calc = await loader.default(JSON.parse(moduleInterface), compiled);
        return calc;
    })();
    // On a later microtask than this script's run, so with everything it uses declared.
    calcReady.catch(showFailure);
}
function hasWebAssemblyAndDialog() {
    return (
        typeof WebAssembly === 'object' &&
        typeof HTMLDialogElement === 'function' &&
        typeof HTMLDialogElement.prototype.showModal === 'function'
    );
}
startCalculation();

const element = (id) => document.getElementById(id);
const edit1 = element('Edit1');
const edit2 = element('Edit2');
const button1 = element('Button1');
const label5 = element('Label5');
const box = element('Box');
const boxText = element('BoxText');
const boxOk = element('BoxOk');
const announcement = element('Announcement');
// Label5's caption until the first answer ("vänta!"), and what it says instead when the
// page cannot calculate.
const startCaption = label5.textContent;
const failures = element('Failures').content;

// The keyboard rules, where each focus move leads, which key a letter key is, where the
// default-button look shows, and the characters typing takes.
const rules = JSON.parse(element('Form2').dataset.rules);

// The decimal symbol of the browser's first language, or null when it has none.
function browserDecimalSymbol() {
    try {
        const language = navigator.languages?.[0] || navigator.language;
        const parts = new Intl.NumberFormat(language).formatToParts(1.5);
        return parts.find((part) => part.type === 'decimal')?.value ?? null;
    } catch {
        return null;
    }
}

// The browser's decimal symbol, read when a press first needs it (an answer that shows
// it) or once the page is idle: the first read of the browser's number formats took
// 100-400 ms on a slow phone, which the first answer would otherwise wait for. It is read
// again after a change of the browser's languages.
let decimalSymbol;
const currentDecimalSymbol = () => {
    if (decimalSymbol === undefined) decimalSymbol = browserDecimalSymbol();
    return decimalSymbol;
};
calcReady.then(
    () => (window.requestIdleCallback ?? setTimeout)(currentDecimalSymbol),
    () => {},
);

// Whether this browser can run the page, asked once the module has failed: it has <dialog>
// and WebAssembly, and compiles and instantiates the smallest module (its 8-byte header)
// under the page's policy, which an engine older than its 'wasm-unsafe-eval' refuses (WebKit
// at the instance).
function browserRunsPage() {
    if (!hasWebAssemblyAndDialog()) return false;
    try {
        const empty = new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
        return new WebAssembly.Instance(empty) instanceof WebAssembly.Instance;
    } catch {
        return false;
    }
}

// A press that waits for the module says so: Label5, which its answer will replace, is
// busy at once, and after 300 ms shows it (the class Busy), so that a quick start shows
// nothing and a slow one shows that the press was taken.
let busyTimer = 0;
function showWaiting() {
    label5.setAttribute('aria-busy', 'true');
    if (busyTimer === 0) busyTimer = setTimeout(() => label5.classList.add('Busy'), 300);
}
function endWaiting() {
    clearTimeout(busyTimer);
    busyTimer = 0;
    label5.removeAttribute('aria-busy');
    label5.classList.remove('Busy');
}

// A module that cannot be fetched, compiled or started (missing, cut short, refused): Label5
// says why in place of an answer (one of index.html's Failures), with "Beräkna" disabled
// until a retry. Where this browser could run the page, the calculation did not arrive,
// and Label5 offers to fetch it again: in place, so that what the user typed, and where,
// stays as it is. Otherwise the browser is too old, and Label5 names the ones that run it.
function showFailure(error) {
    console.error(error);
    endWaiting();
    const canRetry = browserRunsPage();
    const message = failures.getElementById(canRetry ? 'LoadFailed' : 'TooOld');
    const hadFocus = document.activeElement === button1;
    label5.replaceChildren(...message.cloneNode(true).childNodes);
    label5.classList.remove('Copyable'); // no answer to copy, nor to fit
    button1.disabled = true;
    const retry = element('Retry');
    retry?.addEventListener('click', () => {
        label5.textContent = startCaption;
        button1.disabled = false;
        button1.focus();
        showWaiting();
        startCalculation();
        calcReady.then(endWaiting, () => {});
    });
    if (hadFocus) (retry ?? edit1).focus();
    label5.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    announce(label5.textContent);
}

window.addEventListener('languagechange', () => {
    decimalSymbol = undefined;
});

// The box's text is read in its own language: an error's in that of errors' messages
// (the page's data), the order box's in the page's.
function setBoxTextLanguage(isError) {
    if (isError) boxText.lang = boxText.dataset.errorLang;
    else boxText.removeAttribute('lang');
}

// Shows the box with `text` until the user closes it (OK, Enter, Space or Esc); the
// focus then returns where it was. Resolves when it is closed.
function showBox(text, isError) {
    const returnTo = document.activeElement;
    // The answer said before the box is not said again as new when the box closes (the
    // window behind a box leaves the accessibility tree and comes back).
    silence();
    boxText.textContent = text;
    setBoxTextLanguage(isError);
    box.classList.toggle('Error', isError); // which shows the error icon
    box.showModal();
    boxOk.focus();
    return new Promise((resolve) => {
        box.addEventListener(
            'close',
            () => {
                returnTo?.focus?.();
                resolve();
            },
            { once: true },
        );
    });
}

boxOk.addEventListener('click', () => box.close());
// Enter and Space close the box wherever its focus is (on OK the button does it itself).
box.addEventListener('keydown', (event) => {
    if (event.target !== boxOk && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        box.close();
    }
});

// Hands `text` to screen readers through the live region, in the language `lang` (the
// page's when not given). The region is emptied first and filled on a later task, so that
// the same text again is a change that is read out again. Every other text ends in a
// no-break space, which is not said: Orca 43 drops a text that equals the last one a live
// region gave it, and Chromium does not always report the emptied region in between.
let announcing = 0;
let endsInBlank = false;
function announce(text, lang) {
    silence();
    endsInBlank = !endsInBlank;
    const said = endsInBlank ? `${text}\u00a0` : text;
    announcing = setTimeout(() => {
        if (lang) announcement.lang = lang;
        else announcement.removeAttribute('lang');
        announcement.textContent = said;
    }, 50);
}
// Empties the live region and drops an announcement still to come.
function silence() {
    clearTimeout(announcing);
    announcement.textContent = '';
}

// Presses run one after another, each after the box of the one before has closed.
let pressesDone = Promise.resolve();

// A press of Button1 with the fields' texts of this moment.
function press() {
    const n = edit1.value;
    const k = edit2.value;
    if (calc === null) showWaiting();
    pressesDone = pressesDone
        .then(() => calcReady)
        .then(() => {
            endWaiting();
            // The separator in force when the press is carried out.
            const outcome = calc.press(n, k, currentDecimalSymbol);
            switch (outcome.kind) {
                case 'answer':
                    label5.textContent = outcome.label5;
                    // On a touch screen the system's Copy takes it, and it stays on one line
                    // (vessmar.css).
                    label5.classList.toggle(
                        'Copyable',
                        calc.copyCommandEnabled(label5.textContent),
                    );
                    fitAnswer();
                    announce(outcome.announcement);
                    return null;
                case 'orderBox':
                    return showBox(outcome.boxText, false);
                case 'errorBox':
                    return showBox(outcome.boxText, true);
                default:
                    return null;
            }
        })
        // A module that failed to load answers nothing; the presses after it still run.
        .catch((error) => console.error(error));
}

button1.addEventListener('click', () => {
    button1.focus(); // a click gives the button the focus, as on the desktop
    press();
});

// A key event as the keyboard rules name it: the key, or null for one they do not name.
const ruleKeys = {
    Enter: 'Enter',
    ' ': 'Space',
    Tab: 'Tab',
    Escape: 'Escape',
    ArrowLeft: 'Left',
    ArrowRight: 'Right',
    ArrowUp: 'Up',
    ArrowDown: 'Down',
};
// A letter key is named by the letter it writes, or, when that is no Latin letter, by its
// place (the generator's decisions).
function ruleKey(event) {
    const written = rules.letters.written[event.key];
    const letter = written === undefined ? rules.letters.place[event.code] : written;
    return ruleKeys[event.key] ?? (letter || null);
}
// The kind of pointer, as the rules name it, of a pointer event's `pointerType`: a finger's
// is coarse; a mouse's, a pen's, and none (a keyboard's context menu key) are fine.
const pointerKind = (pointerType) => (pointerType === 'touch' ? 'coarse' : 'fine');
// The device's primary pointer, for what comes from no pointer: a key (a phone's
// on-screen keyboard has an action key where a desktop's has Enter).
const primaryPointer = matchMedia('(pointer: coarse)');

// What the key of `event` does on `component`: the generator's decision for that key with
// those modifiers and the primary pointer (see rulesJson in page.cpp), Default for a key
// the rules do not name.
function keyAction(component, event) {
    const held =
        (event.shiftKey ? 1 : 0) |
        (event.ctrlKey ? 2 : 0) |
        (event.altKey ? 4 : 0) |
        (event.metaKey ? 8 : 0);
    const pointer = primaryPointer.matches ? 'coarse' : 'fine';
    const code = rules.keys[pointer][component]?.[ruleKey(event)]?.[held];
    return code === undefined ? 'Default' : rules.actions[Number(code)];
}

for (const id of Object.keys(rules.focus)) {
    const component = element(id);
    component.addEventListener('keydown', (event) => {
        const action = keyAction(id, event);
        if (action === 'Default' || event.isComposing) return;
        // Tab and Shift+Tab stay the browser's: it follows the same order (the document's)
        // and lets the keyboard out of the window at either end, as a page must.
        if (ruleKey(event) === 'Tab' && action.startsWith('Focus')) return;
        // A press that the button makes itself, when the key comes up.
        if (action === 'Press' && rules.ownPress.includes(ruleKey(event))) return;
        event.preventDefault();
        if (action === 'Press') {
            button1.click();
        } else if (action === 'CopyAnswer') {
            copyAnswer();
        } else if (action === 'FocusNext' || action === 'FocusPrevious') {
            const next = element(rules.focus[id][action]);
            next.focus();
            if (next instanceof HTMLInputElement) next.select(); // entered by the keyboard
        }
    });
}

// On a touch screen the answer stays on one line (form/touchlayout.h): as large as the
// layout makes it where it fits its line, else shrunk to fit, down to the least size of
// the rules; where it cannot fit even then, it breaks before its exponent, where the module
// says (the class Breaks, its exponent a span of its own); what is still too wide (a number
// without an exponent, or the digits before it) scrolls within its line (the class
// Scrolls), never the page. Fitted again when the line's width or the text size changes.
// A desktop with a mouse keeps the desktop's label as it is; what Label5 says in place of
// an answer is no answer (not Copyable) and wraps as any label.
const answerLine = label5.parentElement;
// Whether the window is laid out for a finger: the style sheet's rules for a coarse
// pointer say so (--touch-layout), so that this script follows the layout the page shows.
const laidOutForTouch = () =>
    getComputedStyle(document.documentElement).getPropertyValue('--touch-layout').trim() === '1';
let fittedTo = '';
function fitAnswer() {
    const answer = label5.textContent;
    const fitted = label5.classList.contains('Breaks') || label5.classList.contains('Scrolls');
    if (fitted || label5.style.fontSize !== '') {
        label5.classList.remove('Breaks', 'Scrolls');
        label5.style.removeProperty('font-size');
        if (label5.querySelector('.Exponent') !== null) label5.textContent = answer;
    }
    fittedTo = `${answerLine.clientWidth} ${getComputedStyle(document.documentElement).fontSize}`;
    if (!laidOutForTouch() || !label5.classList.contains('Copyable')) return;
    const room = answerLine.clientWidth;
    const text = document.createRange();
    text.selectNodeContents(label5);
    const least = rules.touch.answerFitPixels;
    const most = parseFloat(getComputedStyle(label5).fontSize);
    let size = most;
    let width = text.getBoundingClientRect().width;
    if (width <= room) return;
    // A text's width grows with its font size, nearly in proportion (the font's hinting, the
    // engine's rounding): aimed half a pixel inside its line, a few steps make up the
    // difference, from either side.
    for (let step = 0; step < 4 && (width > room || width < room - 1); ++step) {
        const next = Math.floor((size * (room - 0.5) * 100) / width) / 100;
        const bounded = Math.min(most, Math.max(least, next));
        if (bounded === size) break;
        size = bounded;
        label5.style.fontSize = `${size}px`;
        width = text.getBoundingClientRect().width;
    }
    // An engine that draws text at whole pixels (WebKitGTK) needs a whole pixel less.
    while (width > room && size > least) {
        size = Math.max(least, Math.ceil(size) - 1);
        label5.style.fontSize = `${size}px`;
        width = text.getBoundingClientRect().width;
    }
    if (width <= room) return;
    const at = calc.answerBreak(answer);
    if (at < answer.length) {
        const exponent = document.createElement('span');
        exponent.className = 'Exponent';
        exponent.textContent = answer.slice(at);
        label5.replaceChildren(answer.slice(0, at), exponent);
        label5.classList.add('Breaks');
        text.selectNodeContents(label5);
    }
    if (text.getBoundingClientRect().width > room) label5.classList.add('Scrolls');
}
// On the next frame, so that the fit's own change of the line's height is no change the
// observer has to report within this one.
new ResizeObserver(() =>
    requestAnimationFrame(() => {
        const rem = getComputedStyle(document.documentElement).fontSize;
        if (`${answerLine.clientWidth} ${rem}` !== fittedTo) fitAnswer();
    }),
).observe(answerLine);
primaryPointer.addEventListener('change', fitAnswer);
document.fonts?.ready.then(fitAnswer);

// On a touch screen the on-screen keyboard never hides what the user is working with: the
// field being typed into, the button and the answer are brought into view together, where
// the screen has room for them, else the field alone. The page asks the browser to resize
// it for the keyboard (index.html's viewport); where a browser overlays the keyboard
// instead (Safari), the visual viewport says what is left in view.
function keepInView() {
    const field = document.activeElement;
    if (!laidOutForTouch() || (field !== edit1 && field !== edit2)) return;
    const view = window.visualViewport;
    const top = view?.offsetTop ?? 0;
    const bottom = top + (view?.height ?? innerHeight);
    const rects = [field, button1, label5].map((one) => one.getBoundingClientRect());
    const first = Math.min(...rects.map((rect) => rect.top));
    const last = Math.max(...rects.map((rect) => rect.bottom));
    const own = rects[0];
    let by = 0;
    if (last - first <= bottom - top) {
        if (first < top) by = first - top;
        else if (last > bottom) by = last - bottom;
    } else if (own.top < top || own.bottom > bottom) {
        by = own.top - top;
    }
    if (by !== 0) scrollBy({ top: by, behavior: 'instant' });
}
const keepInViewSoon = () => requestAnimationFrame(keepInView);
for (const edit of [edit1, edit2]) edit.addEventListener('focus', keepInViewSoon);
window.visualViewport?.addEventListener('resize', keepInViewSoon);
window.addEventListener('resize', keepInViewSoon);

// Button1 has the default-button look where the generator's decision for the focused tab
// stop says (none with the focus anywhere else): the class Default.
function showDefaultLook(focused) {
    button1.classList.toggle('Default', rules.defaultLook[focused?.id] === true);
}
document.addEventListener('focusin', (event) => showDefaultLook(event.target));
document.addEventListener('focusout', (event) => showDefaultLook(event.relatedTarget));
showDefaultLook(document.activeElement);

// Typing takes the typable characters only, and a refused text shows the hint under the
// field until the next edit, the field's blur or a few seconds. Dropped text is kept as it
// is.
const refusesTyped = (text) => [...(text ?? '')].some((c) => !rules.accepted.includes(c));
const hint = element('Hint');
let hintTimer = 0;
let pasting = false; // while a paste's text goes in
function hideRefusal() {
    clearTimeout(hintTimer);
    hint.hidden = true;
}
function showRefusal(edit) {
    const field = edit.getBoundingClientRect();
    const touch = laidOutForTouch();
    if (touch) {
        placeTouchHint(field);
    } else {
        hint.style.left = `${field.left + field.width / 2 + scrollX}px`;
        hint.style.top = `${field.bottom + scrollY}px`;
    }
    hint.hidden = false;
    // A hint that appears is not read out: the live region says it, in the hint's language.
    announce(hint.textContent, hint.closest('[lang]')?.lang);
    clearTimeout(hintTimer);
    hintTimer = setTimeout(hideRefusal, touch ? rules.touch.hintMilliseconds : 6000);
}
// On a touch screen the hint never covers a field or the button: it stands beside them, at
// the top of the refusing field, where the window has room for it to their right, else
// under the lowest of them, from the window's left edge inside its padding.
function placeTouchHint(field) {
    const form = element('Form2');
    const style = getComputedStyle(form);
    const box = form.getBoundingClientRect();
    const left = box.left + parseFloat(style.paddingLeft);
    const right = box.right - parseFloat(style.paddingRight);
    const targets = [edit1, edit2, button1].map((one) => one.getBoundingClientRect());
    const gap = rules.touch.targetGap;
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const beside = Math.max(...targets.map((rect) => rect.right)) + gap;
    const [x, y, width] =
        right - beside >= (rules.touch.hintLeastWidth * rem) / 100
            ? [beside, field.top, right - beside]
            : [left, Math.max(...targets.map((rect) => rect.bottom)) + gap, right - left];
    hint.style.left = `${x + scrollX}px`;
    hint.style.top = `${y + scrollY}px`;
    hint.style.maxWidth = `${width}px`;
}
for (const edit of [edit1, edit2]) {
    // A click or tap that gives the field the focus selects its whole text where the
    // generator's decision for its pointer says (a finger's), once the browser has put the
    // caret where it landed; a click into the focused field leaves the caret there.
    let enteredBy = null;
    edit.addEventListener('pointerdown', (event) => {
        enteredBy = document.activeElement === edit ? null : pointerKind(event.pointerType);
    });
    edit.addEventListener('click', () => {
        if (enteredBy !== null && rules.pointers[enteredBy].clickSelectsText) {
            edit.setSelectionRange(0, edit.value.length);
        }
        enteredBy = null;
    });
    edit.addEventListener('beforeinput', (event) => {
        if (event.inputType === 'insertText' && !pasting && refusesTyped(event.data)) {
            event.preventDefault();
            showRefusal(edit);
        }
    });
    edit.addEventListener('paste', (event) => {
        const pasted = event.clipboardData?.getData('text/plain');
        if (typeof pasted !== 'string') return;
        event.preventDefault();
        paste(edit, pasted);
    });
    edit.addEventListener('input', hideRefusal);
    edit.addEventListener('blur', hideRefusal);
    // An input method (a phone's keyboard composes even Latin letters) cannot be stopped
    // while it composes: a composition that ends in refused text is taken back.
    let before = null;
    edit.addEventListener('compositionstart', () => {
        before = [edit.value, edit.selectionStart, edit.selectionEnd];
    });
    edit.addEventListener('compositionend', (event) => {
        if (before !== null && refusesTyped(event.data)) {
            const [value, start, end] = before;
            edit.value = value;
            edit.setSelectionRange(start, end);
            showRefusal(edit);
        }
        before = null;
    });
}

// A paste puts in what the module says a field takes of the pasted text, in place of the
// selection at the paste, as the browser's own insertion (undoable, with its input
// event), which the typing filter lets by (WebKit reports it as typing). Before the
// module has loaded the paste waits for it.
function paste(edit, pasted) {
    const start = edit.selectionStart;
    const end = edit.selectionEnd;
    const insert = () => {
        const taken = calc.pastedText(pasted);
        const unmoved =
            document.activeElement === edit &&
            edit.selectionStart === start &&
            edit.selectionEnd === end;
        pasting = true;
        let inserted = false;
        try {
            inserted =
                unmoved &&
                (taken === ''
                    ? start === end || document.execCommand('delete')
                    : document.execCommand('insertText', false, taken));
        } finally {
            pasting = false;
        }
        if (!inserted) {
            edit.setRangeText(taken, start, end, 'end');
            edit.dispatchEvent(new Event('input', { bubbles: true }));
        }
    };
    if (calc !== null) insert();
    else calcReady.then(insert, () => {});
}

// Copying the answer as the module says: "Kopiera" in Label5's context menu, and the copy
// keys on the button. Before the module there is no answer, so nothing to copy.
function copyAnswer() {
    const text = calc?.answerToCopy(label5.textContent) ?? null;
    if (text === null) return;
    if (navigator.clipboard?.writeText) {
        navigator.clipboard.writeText(text).catch(() => copySelected(text));
    } else {
        copySelected(text);
    }
}

// Where the Clipboard API is missing or refuses (an insecure page, an older engine): the
// text, selected for a moment, copied by the browser's own command. It must be a
// selection: WebKit before Safari 18.4 copies nothing when nothing is selected. The focus
// stays where it is, and the user's own selection comes back.
function copySelected(text) {
    const selection = getSelection();
    const kept = [];
    for (let i = 0; i < selection.rangeCount; ++i) kept.push(selection.getRangeAt(i));
    const source = document.createElement('span');
    source.textContent = text;
    Object.assign(source.style, {
        position: 'fixed',
        left: '-10000px',
        whiteSpace: 'pre',
        userSelect: 'text',
        webkitUserSelect: 'text',
    });
    document.body.append(source);
    selection.selectAllChildren(source);
    try {
        document.execCommand('copy');
    } finally {
        selection.removeAllRanges();
        for (const range of kept) selection.addRange(range);
        source.remove();
    }
}

const answerMenu = element('AnswerMenu');
const copyCommand = element('CopyCommand');
let menuReturnsTo = null;
function closeAnswerMenu() {
    if (answerMenu.hidden) return;
    answerMenu.hidden = true;
    menuReturnsTo?.focus?.();
}
// A right-click on the answer leaves the focus where it is.
label5.addEventListener('mousedown', (event) => {
    if (event.button === 2) event.preventDefault();
});
// The pointer of the last press anywhere, for a context menu event that names none.
let lastPointerType = '';
label5.addEventListener('contextmenu', (event) => {
    // A long press with a finger is the system's: it selects the answer, whole (vessmar.css),
    // and offers its own Copy at a finger's size, on Android as on iOS, where Safari sends
    // no such event. A right-click and the keyboard's menu key open the page's menu.
    const pointer = pointerKind(event.pointerType ?? lastPointerType);
    if (!rules.pointers[pointer].answerMenuOpens) return;
    event.preventDefault();
    copyCommand.setAttribute(
        'aria-disabled',
        String(!(calc?.copyCommandEnabled(label5.textContent) ?? false)),
    );
    answerMenu.style.left = `${event.pageX}px`;
    answerMenu.style.top = `${event.pageY}px`;
    // Closed, the menu gives the focus back to the window's component that had it, so that a
    // screen reader says where the user is; from the page around the window, which no screen
    // reader names, to the button, where a box leaves it too.
    const active = document.activeElement;
    menuReturnsTo = Object.hasOwn(rules.focus, active?.id ?? '') ? active : button1;
    // The menu appears without its role and takes it, with the focus on its item, a frame
    // later. Chromium reports a menu that appears with no item chosen as a menu to read
    // whole, and Orca 43 then says "Kopiera" for the menu and again for the item's focus.
    answerMenu.removeAttribute('role');
    answerMenu.hidden = false;
    requestAnimationFrame(() =>
        setTimeout(() => {
            if (answerMenu.hidden) return;
            answerMenu.setAttribute('role', 'menu');
            copyCommand.focus();
        }, 0),
    );
});
copyCommand.addEventListener('click', () => {
    if (copyCommand.getAttribute('aria-disabled') !== 'true') copyAnswer();
    closeAnswerMenu();
});
copyCommand.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        copyCommand.click();
    } else if (event.key === 'Escape' || event.key === 'Tab') {
        event.preventDefault();
        closeAnswerMenu();
    } else if (event.key.startsWith('Arrow')) {
        event.preventDefault(); // the one item stays chosen
    }
});
document.addEventListener(
    'pointerdown',
    (event) => {
        lastPointerType = event.pointerType;
        if (!answerMenu.contains(event.target)) closeAnswerMenu();
    },
    true,
);

// A question given in the page's address (?n=49&k=6, a link or a bookmark): each field
// named there (rules.addressFields, by the field's own name) takes that text as it would
// take it pasted (the first of repeated names; up to the first of rules.pasteEnds, which
// the module's pastedText ends at), in place of its first text, unless the user has typed
// there already. The texts are only ever a field's value: a text that is no number is one
// that the press refuses, as a typed or pasted one.
const address = new URLSearchParams(location.search);
for (const [name, id] of Object.entries(rules.addressFields)) {
    const given = address.get(name);
    const edit = element(id);
    if (given === null || edit.value !== edit.defaultValue) continue;
    const end = [...rules.pasteEnds].reduce((first, c) => {
        const at = given.indexOf(c);
        return at >= 0 && at < first ? at : first;
    }, given.length);
    edit.value = given.slice(0, end);
}

// At the start the n field has the focus with its whole text selected, unless the user
// has already moved on.
if (document.activeElement === edit1 || document.activeElement === document.body) {
    edit1.focus();
    edit1.select();
}

// After the first visit the page opens from the service worker's cache, offline too.
// The page requires Trusted Types (its policy): the worker's address, the one script
// address it hands the browser, goes through the one policy it allows ("vessmar"), which
// takes that address alone. A browser without Trusted Types takes the plain text.
if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
        const worker = 'sw.js';
        const url = window.trustedTypes
            ? window.trustedTypes
                  .createPolicy('vessmar', {
                      createScriptURL: (text) => {
                          if (text !== worker) throw new TypeError(`not the worker: ${text}`);
                          return text;
                      },
                  })
                  .createScriptURL(worker)
            : worker;
        navigator.serviceWorker.register(url, { updateViaCache: 'none' }).catch(() => {});
    });
}
