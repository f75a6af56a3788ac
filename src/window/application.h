#pragma once

#include <QApplication>
#include <memory>

// Starts Qt for the program. Qt gets no command line but the program's name, so that none of
// Qt's own options (-reverse, -qwindowtitle, ...) can change the window; the platform is chosen
// through QT_QPA_PLATFORM, as Qt documents. Where no display can be opened, it prints one line
// saying so and ends the program with status 1, instead of Qt's abort.
//
// On a scaled screen Qt grows every window by a whole number, the screen's dpi over 96 rounded;
// on a screen where a window of windowSize (at scale 1) would not fit at that scale, by the
// largest whole number at which it fits. A window moved to another screen takes that screen's.
std::unique_ptr<QApplication> OpenApplication(const char* programPath, QSize windowSize);

// What the window manager adds around a window: the outer size the main window was laid out
// for, 800 by 459, less its client area. It does not scale.
inline constexpr QSize UsualFrame(16, 39);

// Gives the running QApplication the program's name, version, icon and look: one widget style
// on every desktop, the Tahoma fonts the window's texts are set in, and Qt's own texts in
// German.
void SetUpApplication();
