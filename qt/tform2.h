// The program's only window: two number fields, the button "Beräkna", the answer label
// and the explanatory text, laid out from `componentLayout` and scaled to the screen.
#pragma once

#include "qt/components.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QScreen;

namespace vessmar::qt {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Builds the window from its layout, hidden, scaled from 96 pixels per inch to the
    // resolution of the screen it will show on.
    TForm2();

    // Runs the press: the answer calculation with this window's fields, order box and
    // answer label. An overflow leaves it; the connection that calls it reports it. Each
    // answer it shows is also read out by the screen reader, as the press's announcement
    // ("Svar: 286", form/answerlabel.h); an order box, an unreadable field or an overflow
    // shows no answer and is not followed by one.
    void Button1Click(QObject *Sender);

    // Puts answerToCopy of Label5's caption (the caption exactly as shown) on the clipboard
    // (QClipboard::Clipboard) and returns true; before the first answer does nothing and
    // returns false. It is the answer menu's "Kopiera" (a right-click on Label5) and the
    // copy keys while Button1 has the focus. Example: after a press with "13" and "3", puts "286"
    // on the clipboard.
    bool copyAnswer();

    // The resolution the layout is currently scaled to.
    int pixelsPerInch() const { return m_dpi; }
    // Rescales every position, size and font from the current resolution to `newDpi`.
    void scaleTo(int newDpi);

    TLabel *Label1, *Label2;
    TEdit *Edit1;
    TLabel *Label3;
    TEdit *Edit2;
    TButton *Button1;
    TLabel *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12,
        *Label13;

protected:
    void showEvent(QShowEvent *event) override;
    // The keyboard rules (form/keys.h) for the fields and the button, before their own
    // handling of a key, and the default-button look at every change of their focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class Component> Component *component(const char *name) const;
    void placeAtFirstShow();
    void followScreen(QScreen *screen);
    void showAnswerMenu(const QPoint &at);

    int m_dpi;
    bool m_shown = false;
    QPointer<QScreen> m_screen;
    QMenu *m_answerMenu = nullptr; // made at the first right-click on Label5
    QAction *m_copyAction = nullptr;
};

} // namespace vessmar::qt
