// The toolkit's floor for the start-up benchmark: an empty Qt Widgets window of the same
// client size and caption as the program's, started the same way (Qt's automatic scaling
// off, no arguments passed on).
#include <QApplication>
#include <QWidget>

int main() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int argc = 1;
    char name[] = "bare_window";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Beräkna \"n över k\""));
    window.setFixedSize(319, 303);
    window.show();
    return QApplication::exec();
}
