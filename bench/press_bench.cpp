// One press through the real window: from the button's click to the label painted with
// the answer, on Qt's offscreen platform, for a short and for a scientific answer.
#include "qt/application.h"
#include "qt/tform2.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

vessmar::qt::TForm2 *form = nullptr;

void pressThroughTheWindow(benchmark::State &state, const char *n, const char *k,
                           const char *answer) {
    form->Edit1->setText(QString::fromUtf8(n));
    form->Edit2->setText(QString::fromUtf8(k));
    for (auto _ : state) {
        state.PauseTiming();
        form->Label5->setCaption(QStringLiteral("vänta!"));
        QApplication::processEvents();
        state.ResumeTiming();
        form->Button1->click();
        QApplication::processEvents(); // lays out and paints the label
    }
    if (form->Label5->text() != QString::fromUtf8(answer))
        state.SkipWithError("the press did not show the expected answer");
}

BENCHMARK_CAPTURE(pressThroughTheWindow, shortAnswer, "13", "3", "286");
BENCHMARK_CAPTURE(pressThroughTheWindow, scientificAnswer, "170", "85", "9.14484184513155E49");

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vessmar::qt::TApplication application;
    application.setDecimalSymbolSource([] { return std::u16string(u"."); });
    auto window = std::make_unique<vessmar::qt::TForm2>();
    form = window.get();
    form->show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
