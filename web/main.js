// The window's behaviour on the page: the press through the calculation module, the
// order and error boxes, the keyboard and focus rules of the desktop window, the
// digits-only typing, copying the answer and the regional decimal separator. The window
// itself is in the static page; this script and the module only make it work.

const element = (id) => document.getElementById(id);
const form = element('Form2');
const edit1 = element('Edit1');
const edit2 = element('Edit2');
const button1 = element('Button1');
const label5 = element('Label5');
const box = element('Box');
const boxIcon = element('BoxIcon');
const boxText = element('BoxText');
const boxOk = element('BoxOk');

// The focusable components in tab order, as the page generator wrote them from the layout.
const tabStops = form.dataset.tabStops.split(' ').map(element);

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

// The calculation module, fetched and compiled once the window is painted (right away in
// a page that is not shown, where no frame comes), so that it takes no time from the
// first paint. Until it is ready, presses wait.
let calc = null;
let decimalSymbol = browserDecimalSymbol();
const painted = new Promise((done) => {
    if (document.visibilityState !== 'visible') done();
    else requestAnimationFrame(() => setTimeout(done, 0));
});
const calcReady = painted
    .then(() => import('./vessmar.js'))
    .then((loaded) => loaded.default())
    .then((module) => {
        calc = module;
        calc.setDecimalSymbol(decimalSymbol);
        return module;
    });

window.addEventListener('languagechange', () => {
    decimalSymbol = browserDecimalSymbol();
    calc?.setDecimalSymbol(decimalSymbol);
});

// Shows the box with `text` until the user closes it (OK, Enter, Space or Esc); the
// focus then returns where it was. Resolves when it is closed.
function showBox(text, isError) {
    const returnTo = document.activeElement;
    boxText.textContent = text;
    boxIcon.toggleAttribute('hidden', !isError); // an SVG element: no hidden property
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

// Presses run one after another, each after the box of the one before has closed.
let pressesDone = Promise.resolve();

// A press of Button1 with the fields' texts of this moment.
function press() {
    const n = edit1.value;
    const k = edit2.value;
    pressesDone = pressesDone
        .then(() => calcReady)
        .then(() => {
            let closed = null;
            const page = {
                edit1Text: () => n,
                edit2Text: () => k,
                showMessage: (text) => {
                    closed = showBox(text, false);
                },
                setLabel5Caption: (text) => {
                    label5.textContent = text;
                },
            };
            const errorText = calc.press(page);
            if (errorText !== '') closed = showBox(errorText, true);
            return closed;
        })
        // A module that failed to load answers nothing; the presses after it still run.
        .catch((error) => console.error(error));
}

button1.addEventListener('click', () => {
    button1.focus(); // a click gives the button the focus, as on the desktop
    press();
});

// Enter or Space with a modifier does not press; the arrow keys move the focus on to the
// next or previous component, round in a circle.
const arrowSteps = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
button1.addEventListener('keydown', (event) => {
    const modified = event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
    if ((event.key === 'Enter' || event.key === ' ') && modified) {
        event.preventDefault();
        return;
    }
    const step = arrowSteps[event.key];
    if (step === undefined || modified) return;
    event.preventDefault();
    const next = tabStops[(tabStops.indexOf(button1) + step + tabStops.length) % tabStops.length];
    next.focus();
    if (next instanceof HTMLInputElement) next.select();
});

// Typing takes digits only, and a refused character shows the hint under the field until
// the next edit, the field's blur or a few seconds. Pasted and dropped text is kept as it is.
const hint = element('Hint');
let hintTimer = 0;
function hideRefusal() {
    clearTimeout(hintTimer);
    hint.hidden = true;
}
function showRefusal(edit) {
    const field = edit.getBoundingClientRect();
    hint.style.left = `${field.left + field.width / 2 + scrollX}px`;
    hint.style.top = `${field.bottom + scrollY}px`;
    hint.hidden = false;
    clearTimeout(hintTimer);
    hintTimer = setTimeout(hideRefusal, 6000);
}
for (const edit of [edit1, edit2]) {
    edit.addEventListener('beforeinput', (event) => {
        if (event.inputType === 'insertText' && !/^[0-9]*$/.test(event.data ?? '')) {
            event.preventDefault();
            showRefusal(edit);
        }
    });
    edit.addEventListener('input', hideRefusal);
    edit.addEventListener('blur', hideRefusal);
    // An input method (a phone's keyboard composes even Latin letters) cannot be stopped
    // while it composes: a composition that ends in anything but digits is taken back.
    let before = null;
    edit.addEventListener('compositionstart', () => {
        before = [edit.value, edit.selectionStart, edit.selectionEnd];
    });
    edit.addEventListener('compositionend', (event) => {
        if (before !== null && !/^[0-9]*$/.test(event.data ?? '')) {
            const [value, start, end] = before;
            edit.value = value;
            edit.setSelectionRange(start, end);
            showRefusal(edit);
        }
        before = null;
    });
}

// Copying the answer exactly as shown: "Kopiera" in Label5's context menu, and Ctrl+C on
// the button. Before the first answer there is nothing to copy.
const waitingCaption = label5.textContent; // no press shows it again
const hasAnswer = () => label5.textContent !== waitingCaption;
let copying = null;
document.addEventListener('copy', (event) => {
    if (copying === null) return;
    event.clipboardData.setData('text/plain', copying);
    event.preventDefault();
});
function copyAnswer() {
    if (!hasAnswer()) return;
    copying = label5.textContent;
    document.execCommand('copy'); // answered by the copy handler above
    copying = null;
}

button1.addEventListener('keydown', (event) => {
    const control = event.ctrlKey || event.metaKey;
    if (control && !event.altKey && !event.shiftKey && event.code === 'KeyC') {
        event.preventDefault();
        copyAnswer();
    }
});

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
label5.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    copyCommand.setAttribute('aria-disabled', String(!hasAnswer()));
    answerMenu.style.left = `${event.pageX}px`;
    answerMenu.style.top = `${event.pageY}px`;
    menuReturnsTo = document.activeElement;
    answerMenu.hidden = false;
    copyCommand.focus();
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
        if (!answerMenu.contains(event.target)) closeAnswerMenu();
    },
    true,
);

// At the start the n field has the focus with its whole text selected, unless the user
// has already moved on.
if (document.activeElement === edit1 || document.activeElement === document.body) {
    edit1.focus();
    edit1.select();
}

// After the first visit the page opens from the service worker's cache, offline too.
if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(() => {});
    });
}
