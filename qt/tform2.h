// The program's only window: two number fields, the button "Beräkna", the answer label
// and the explanatory text, laid out from `componentLayout` and scaled to the screen.
#pragma once

#include "qt/components.h"

#include <QPointer>
#include <QWidget>

class QScreen;

namespace vessmar::qt {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Builds the window from its layout, hidden, scaled from 96 pixels per inch to the
    // resolution of the screen it will show on.
    TForm2();

    // Runs the press: the answer calculation with this window's fields, order box and
    // answer label. An overflow leaves it; the connection that calls it reports it.
    void Button1Click(QObject *Sender);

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

private:
    template <class Component> Component *component(const char *name) const;
    void placeAtFirstShow();
    void followScreen(QScreen *screen);

    int m_dpi;
    bool m_shown = false;
    QPointer<QScreen> m_screen;
};

} // namespace vessmar::qt
