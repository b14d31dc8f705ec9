#include "qt/tform2.h"

#include "form/answerlabel.h"
#include "form/keys.h"
#include "form/layout.h"
#include "form/placement.h"
#include "form/press.h"
#include "form/scaling.h"
#include "form/texts.h"
#include "qt/announcement.h"
#include "qt/application.h"
#include "qt/dialogs.h"
#include "qt/texts.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace vessmar::qt {

namespace {

// The letter at the place of the key with the scan code `scanCode` on a US keyboard, or 0
// for no letter's place. Scan codes are XKB's key codes (the kernel's plus 8), as the X11
// and the Wayland platforms give them; the offscreen platform gives 0.
char32_t usLetterAt(quint32 scanCode) {
    constexpr std::array<std::pair<quint32, std::u32string_view>, 3> rows{{
        {24, U"qwertyuiop"},
        {38, U"asdfghjkl"},
        {52, U"zxcvbnm"},
    }};
    for (const auto &[first, letters] : rows)
        if (scanCode >= first && scanCode - first < letters.size())
            return letters[scanCode - first];
    return 0;
}

// A key event as the keyboard rules name it.
Key ruleKey(const QKeyEvent &event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab, which comes with Shift held
        return Key::Tab;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    default: {
        // Qt names a key that writes a character by that character, upper case.
        const int written = event.key();
        return letterKey(written > 0 && written <= 0x10FFFF ? static_cast<char32_t>(written) : 0,
                         usLetterAt(event.nativeScanCode()));
    }
    }
}

Modifiers ruleModifiers(const QKeyEvent &event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
            held.testFlag(Qt::AltModifier), held.testFlag(Qt::MetaModifier)};
}

// The keys' actions, on the form's components.
class FormKeyTarget : public KeyTarget {
public:
    explicit FormKeyTarget(TForm2 &form) : m_form(form) {}
    void press() override { m_form.Button1->click(); }
    void focus(std::string_view component) override {
        auto *next = m_form.findChild<QWidget *>(
            QString::fromUtf8(component.data(), static_cast<qsizetype>(component.size())),
            Qt::FindDirectChildrenOnly);
        next->setFocus(Qt::TabFocusReason);
        if (auto *field = qobject_cast<QLineEdit *>(next))
            field->selectAll(); // entered by the keyboard: the whole text
    }
    void copyAnswer() override {
        Application->guard([this] { m_form.copyAnswer(); });
    }

private:
    TForm2 &m_form;
};

int screenDpi(const QScreen *screen) {
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch()))
                  : windowLayout.designDpi;
}

QRect toQRect(const Rect &rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

Rect fromQRect(const QRect &rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Every label of the window measured again in its current font.
void measureLabels(QWidget &window) {
    for (TLabel *label : window.findChildren<TLabel *>(Qt::FindDirectChildrenOnly))
        label->measure();
}

QFont layoutFont(int height) {
    QFont font(QString::fromUtf8(windowLayout.fontFamily));
    font.setPixelSize(height);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

TForm2::TForm2() : m_dpi(windowLayout.designDpi) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(windowLayout.caption));
    setFont(layoutFont(windowLayout.fontHeight));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button)); // the button face
    setPalette(colours);
    setAutoFillBackground(true);
    setFixedSize(windowLayout.clientSize.width, windowLayout.clientSize.height);

    for (const ComponentRow &row : componentLayout) {
        const QString text = QString::fromUtf8(row.text);
        QWidget *widget = nullptr;
        switch (row.kind) {
        case ComponentKind::Label: {
            auto *label = new TLabel(this);
            label->setCaption(text);
            widget = label;
            break;
        }
        case ComponentKind::Edit: {
            auto *edit = new TEdit(this);
            edit->setText(text);
            widget = edit;
            break;
        }
        case ComponentKind::Button: {
            auto *button = new TButton(this);
            button->setText(text);
            widget = button;
            break;
        }
        }
        widget->setObjectName(QString::fromUtf8(row.name));
        if (row.fontHeight != 0)
            widget->setFont(layoutFont(row.fontHeight));
        if (row.kind == ComponentKind::Label)
            widget->move(row.rect.left, row.rect.top);
        else
            widget->setGeometry(toQRect(row.rect));
    }
    measureLabels(*this);

    Label1 = component<TLabel>("Label1");
    Label2 = component<TLabel>("Label2");
    Edit1 = component<TEdit>("Edit1");
    Label3 = component<TLabel>("Label3");
    Edit2 = component<TEdit>("Edit2");
    Button1 = component<TButton>("Button1");
    Label4 = component<TLabel>("Label4");
    Label5 = component<TLabel>("Label5");
    Label6 = component<TLabel>("Label6");
    Label7 = component<TLabel>("Label7");
    Label8 = component<TLabel>("Label8");
    Label9 = component<TLabel>("Label9");
    Label10 = component<TLabel>("Label10");
    Label11 = component<TLabel>("Label11");
    Label12 = component<TLabel>("Label12");
    Label13 = component<TLabel>("Label13");

    // Each field is named by its label: the label's buddy. Screen readers read a field by
    // the name of the label that labels it, so the label carries the field's name ("n",
    // not "n = ") and the field too, for readers that do not follow the relation.
    for (const ComponentRow &row : componentLayout) {
        if (row.label == nullptr)
            continue;
        const std::string_view name = fieldName(row);
        const QString accessibleName =
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        auto *field = component<QWidget>(row.name);
        auto *label = component<TLabel>(row.label);
        label->setBuddy(field);
        label->setAccessibleName(accessibleName);
        field->setAccessibleName(accessibleName);
    }
    const auto stops = tabStops();
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(component<QWidget>(stops[i - 1]->name), component<QWidget>(stops[i]->name));
    connect(Button1, &QPushButton::clicked, this,
            [this] { Application->guard([this] { Button1Click(Button1); }); });
    // The keyboard rules, for every component that takes the focus.
    for (const ComponentRow *stop : stops)
        component<QWidget>(stop->name)->installEventFilter(this);

    // Copying the answer from Label5's context menu.
    Label5->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Label5, &QWidget::customContextMenuRequested, this, &TForm2::showAnswerMenu);

    // The start: the first tab stop focused as by the keyboard, its whole text selected.
    auto *first = component<TEdit>(std::string(startFocus()).c_str());
    first->setFocus();
    first->selectAll();

    m_screen = QGuiApplication::primaryScreen();
    scaleTo(screenDpi(m_screen));
}

template <class Component> Component *TForm2::component(const char *name) const {
    auto *found = findChild<Component *>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(found != nullptr);
    return found;
}

void TForm2::Button1Click(QObject *Sender) {
    Q_UNUSED(Sender)
    const PressOutcome outcome = press(Edit1->text().toStdU16String(),
                                       Edit2->text().toStdU16String(), Application->FormatSettings);
    switch (outcome.kind) {
    case PressOutcome::Kind::Answer:
        Label5->setCaption(toQString(outcome.label5));
        announce(Label5, toQString(outcome.announcement));
        break;
    case PressOutcome::Kind::OrderBox:
        ShowMessagePos(toQString(outcome.boxText), -1, -1);
        break;
    case PressOutcome::Kind::ErrorBox:
        Application->showErrorBox(toQString(outcome.boxText));
        break;
    case PressOutcome::Kind::Nothing:
        break;
    }
}

bool TForm2::copyAnswer() {
    const std::optional<std::u16string> answer = answerToCopy(Label5->caption().toStdU16String());
    if (!answer)
        return false;
    QGuiApplication::clipboard()->setText(toQString(*answer), QClipboard::Clipboard);
    return true;
}

bool TForm2::eventFilter(QObject *watched, QEvent *event) {
    // The default-button look follows the focus: none while it leaves a tab stop, then
    // what the tab stop it enters gives.
    if (event->type() == QEvent::FocusOut)
        Button1->setDefault(showsDefaultLook({}));
    if (event->type() == QEvent::FocusIn)
        Button1->setDefault(showsDefaultLook(watched->objectName().toStdString()));
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    FormKeyTarget target(*this);
    return handleKey(watched->objectName().toStdString(), ruleKey(key), ruleModifiers(key), target);
}

void TForm2::showAnswerMenu(const QPoint &at) {
    if (m_answerMenu == nullptr) {
        m_answerMenu = new QMenu(this);
        m_copyAction = m_answerMenu->addAction(toQString(copyCommand));
        connect(m_copyAction, &QAction::triggered, this,
                [this] { Application->guard([this] { copyAnswer(); }); });
    }
    m_copyAction->setEnabled(copyCommandEnabled(Label5->caption().toStdU16String()));
    m_answerMenu->popup(Label5->mapToGlobal(at));
}

void TForm2::scaleTo(int newDpi) {
    if (newDpi == m_dpi || newDpi <= 0)
        return;
    m_dpi = newDpi;

    // Every value from its design value, never from the previous resolution's rounded
    // one: the window at a resolution is the window created there, after any moves.
    const Size client = scaleFromDesign(windowLayout.clientSize, newDpi);
    setFixedSize(client.width, client.height);
    // Only the layout's own components: a box open over the window is a child too.
    for (const ComponentRow &row : componentLayout) {
        auto *child = component<QWidget>(row.name);
        const QRect scaled = toQRect(scaleFromDesign(row.rect, newDpi));
        if (qobject_cast<TLabel *>(child))
            child->move(scaled.topLeft()); // its size is measured below
        else
            child->setGeometry(scaled);
        if (row.fontHeight != 0) {
            QFont own = child->font();
            own.setPixelSize(scaleFromDesign(row.fontHeight, newDpi));
            child->setFont(own);
        }
    }
    QFont windowFont = font();
    windowFont.setPixelSize(scaleFromDesign(windowLayout.fontHeight, newDpi));
    setFont(windowFont);
    measureLabels(*this);
}

void TForm2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    placeAtFirstShow();
    // Queued: a resize made inside the screen-change signal is overwritten by the move
    // that caused it.
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm2::followScreen,
            Qt::QueuedConnection);
    followScreen(windowHandle()->screen());
}

void TForm2::placeAtFirstShow() {
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const Size outer{width() + frame.left() + frame.right(),
                     height() + frame.top() + frame.bottom()};
    const QRect desktop = primary->virtualGeometry();
    const Point at =
        windowPosition(fromQRect(primary->geometry()), outer, {desktop.x(), desktop.y()});
    move(at.x, at.y);
}

void TForm2::followScreen(QScreen *screen) {
    if (m_screen)
        disconnect(m_screen, &QScreen::logicalDotsPerInchChanged, this, nullptr);
    m_screen = screen;
    if (screen == nullptr)
        return;
    connect(
        screen, &QScreen::logicalDotsPerInchChanged, this, [this] { scaleTo(screenDpi(m_screen)); },
        Qt::QueuedConnection);
    scaleTo(screenDpi(screen));
}

} // namespace vessmar::qt
