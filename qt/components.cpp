#include "qt/components.h"

#include "form/texts.h"
#include "form/typing.h"
#include "qt/announcement.h"
#include "qt/texts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QToolTip>

#include <limits>
#include <string>
#include <string_view>

namespace vessmar::qt {

TLabel::TLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void TLabel::setCaption(const QString &caption) {
    setText(caption);
    measure();
}

void TLabel::measure() {
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

void TLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measure();
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    setMaxLength(std::numeric_limits<int>::max());
    // The selection is not shown while the window is inactive.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
}

QString TEdit::refusalHint() {
    return toQString(vessmar::refusalHint);
}

bool TEdit::refusesTyped(const QString &typed) const {
    return NumbersOnly && vessmar::refusesTyped(typed.toStdU16String());
}

void TEdit::showRefusal() {
    QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())), refusalHint(), this);
    // Qt's tool tip tells screen readers only that its text changed, never that it
    // appeared, so Orca leaves it unsaid: the hint is read out on its own.
    announce(this, refusalHint());
}

void TEdit::pasteFrom(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const std::u16string pasted = QGuiApplication::clipboard()->text(mode).toStdU16String();
    const std::u16string_view taken = pastedText(pasted);
    insert(toQString(taken));
}

void TEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Its "Paste", the action connected to QLineEdit::paste (by name in Qt's own code),
    // pastes as the paste keys do.
    for (QAction *action : menu->actions()) {
        const bool pastes = disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
                            disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
        if (pastes)
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event) {
    // The middle button pastes the selection where the system has one (X11's), at the
    // caret, which the press put at the point clicked.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        pasteFrom(QClipboard::Clipboard);
        return;
    }
    // Shortcuts (Ctrl+V, Ctrl+A, Shift+Insert ...) carry no printable text and pass.
    const bool shortcut = event->modifiers().testFlag(Qt::ControlModifier);
    if (!shortcut && refusesTyped(event->text())) {
        event->accept();
        showRefusal();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event) {
    if (refusesTyped(event->commitString())) {
        // Drop the whole commit but let the input method clear its composition.
        QInputMethodEvent without(QString(), event->attributes());
        QLineEdit::inputMethodEvent(&without);
        showRefusal();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

} // namespace vessmar::qt
