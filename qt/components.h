// The three kinds of control the main window is made of, on Qt Widgets: a label that
// sizes itself to its caption, a digits-only edit field and a push button with the
// keyboard rules of a dialog.
#pragma once

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vessmar::qt {

// A one-line label that is always exactly as large as its caption in its font: measured
// again at every change of caption or font, keeping its left and top edges.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    // Resizes to the caption's advance width and the font's line height.
    void measure();

protected:
    void changeEvent(QEvent *event) override;
};

// A single-line field with centred text and no length limit. With NumbersOnly, typed text
// that the typing rule refuses (form/typing.h: anything but the digits 0-9) is refused
// with a hint balloon, whether it comes as key presses (Alt+letter included) or from an
// input method. A paste (the paste keys, the field's menu, the middle button's paste of
// the selection) puts in what the paste rule takes (pastedText, form/typing.h); dropping
// is not filtered.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent);

    bool NumbersOnly = true;

    // The hint shown when a typed character is refused.
    static QString refusalHint();

    // Replaces the selection with what the paste rule takes of the text in `mode`'s
    // clipboard, as QLineEdit::paste would with all of it.
    void pasteFrom(QClipboard::Mode mode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool refusesTyped(const QString &typed) const;
    void showRefusal();
};

// A push button, pressed by a click or by Space; the window adds the other keys of the
// keyboard rules and gives it the default-button look as they say (form/keys.h).
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent);
};

} // namespace vessmar::qt
