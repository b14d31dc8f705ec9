// The main() of a Qt Test program for the window: the application object must exist
// first, since it turns Qt's automatic scaling off before the QApplication is made.
#pragma once

#include "qt/application.h"

#include <QTest>

#define VESSMAR_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char **argv) {                                                              \
        vessmar::qt::TApplication application;                                                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
