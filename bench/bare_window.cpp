// The toolkit's floor for the start-up benchmark: an empty Qt Widgets window of the same
// client size and caption as the program's, started the same way (Qt's automatic scaling
// off, no arguments passed on to Qt). With --text it also shows one line of text in the
// program's font, which is what the first use of Qt's font system costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Beräkna \"n över k\""));
    window.setFixedSize(319, 303);
    if (withText) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        auto *label = new QLabel(QStringLiteral("Beräkna n över k"), &window);
        label->setFont(font);
        label->move(37, 14);
        label->adjustSize();
    }
    window.show();
    return QApplication::exec();
}
