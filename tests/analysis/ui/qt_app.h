// One QApplication for the whole test program, on the offscreen platform. It
// is never destroyed: at exit Qt's own globals go first, and destroying the
// application after them crashes.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace qel::analysis::testing {

inline QApplication &App() {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test_analysis_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

}  // namespace qel::analysis::testing
