#include "qt/application.h"

#include "calc/formatsettings.h"
#include "form/texts.h"
#include "qt/dialogs.h"
#include "qt/sessionend.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>

// The program icon, 64 × 64 pixels, R G B A row by row (generated from vessmar.rgba).
extern const unsigned char iconPixels[];
extern const std::size_t iconPixelsSize;

namespace vessmar::qt {

TApplication *Application = nullptr;

constexpr int iconSide = 64;

namespace {

// Qt must not scale by itself: the window follows its own scaling rule, in device
// pixels. This has to be settled before the QApplication exists.
void turnOffAutomaticScaling() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char *forced : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                               "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI"})
        qunsetenv(forced);
}

} // namespace

QIcon TApplication::programIcon() {
    Q_ASSERT(iconPixelsSize == std::size_t{iconSide} * iconSide * 4);
    const QImage pixels(iconPixels, iconSide, iconSide, QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(pixels));
}

TApplication::TApplication() {
    Q_ASSERT(Application == nullptr);
    turnOffAutomaticScaling();
    m_qt = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setWindowIcon(programIcon());
    QApplication::setQuitOnLastWindowClosed(true);
    m_qt->installEventFilter(this);
    readRegionalFormat();
    endOnSessionSignals(this);
    Application = this;
}

TApplication::~TApplication() {
    // The main window goes before the QApplication it lives in.
    m_mainForm.reset();
    m_qt->removeEventFilter(this);
    Application = nullptr;
}

// Everything the application object needs is set up by the constructor; the call stays
// as the first step of the start-up order and shows nothing.
void TApplication::Initialize() {}

int TApplication::Run() {
    if (m_mainForm)
        m_mainForm->show();
    QApplication::exec();
    return 0;
}

void TApplication::HandleException(const std::exception &error) noexcept {
    ShowException(error);
}

QString TApplication::exceptionText(const QString &message) {
    return QString::fromStdU16String(errorBoxText(message.toStdU16String()));
}

void TApplication::showErrorBox(const QString &text) {
    QWidget *owner = boxOwner();
    QMessageBox box(QMessageBox::Critical, Title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText); // a message is text, never markup
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    reactivate(owner);
}

void TApplication::ShowException(const std::exception &error) noexcept {
    // The box is the last stop of an error: it is called from the guard, which lets
    // nothing through, so nothing may leave it either. Its text and the box need memory;
    // when they cannot be had the short message is tried, and then nothing is shown.
    try {
        showErrorBox(exceptionText(QString::fromUtf8(error.what())));
    } catch (...) {
        try {
            showErrorBox(QStringLiteral("Out of memory."));
        } catch (...) { // NOLINT(bugprone-empty-catch): nothing is left to report with
        }
    }
}

std::optional<std::u16string> TApplication::systemDecimalSymbol() {
    const QString symbol = QLocale::system().decimalPoint();
    return symbol.toStdU16String();
}

void TApplication::setDecimalSymbolSource(DecimalSymbolSource source) {
    m_decimalSymbol = std::move(source);
    readRegionalFormat();
}

void TApplication::readRegionalFormat() {
    FormatSettings = regionalFormat(m_decimalSymbol ? m_decimalSymbol() : std::nullopt);
}

bool TApplication::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_qt.get() && event->type() == QEvent::LocaleChange)
        readRegionalFormat();
    return QObject::eventFilter(watched, event);
}

} // namespace vessmar::qt
