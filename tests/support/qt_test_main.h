#pragma once
// The main of every QTest program: the page view's scheme is registered before the application
// object exists, as the program does, so that any test may open a window with a page view.

#include <QApplication>
#include <QTest>

#include "app/page_view.h"

#define CODELARK_QTEST_MAIN(TestClass)             \
    int main(int argc, char** argv) {              \
        codelark::app::PageView::registerScheme(); \
        QApplication app(argc, argv);              \
        TestClass test;                            \
        return QTest::qExec(&test, argc, argv);    \
    }
