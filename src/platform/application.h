#pragma once

#include <QApplication>
#include <memory>

// Starts Qt for the program. Qt gets no command line but the program's name, so that none of
// Qt's own options (-reverse, -qwindowtitle, ...) can change the window; the platform is chosen
// through QT_QPA_PLATFORM, as Qt documents. Where no display can be opened, it prints one line
// saying so and ends the program with status 1, instead of Qt's abort.
std::unique_ptr<QApplication> OpenApplication(const char* programPath);

// Gives the running QApplication the program's name, version, icon and look: one widget style
// on every desktop, the Tahoma fonts the window's texts are set in, and Qt's own texts in
// German.
void SetUpApplication();
