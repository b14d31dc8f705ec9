// The three kinds of control the main window is made of, on Qt Widgets: a label that
// sizes itself to its caption, a digits-only edit field and a push button with the
// keyboard rules of a dialog.
#pragma once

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
// input method; pasting and dropping are not filtered.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent);

    bool NumbersOnly = true;

    // The hint shown when a typed character is refused.
    static QString refusalHint();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool refusesTyped(const QString &typed) const;
    void showRefusal();
};

// A push button, pressed by a click or by Space; the window adds the other keys of the
// keyboard rules (form/keys.h). It shows the default-button look exactly while it has
// the focus.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace vessmar::qt
