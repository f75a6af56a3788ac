#pragma once

#include <QWidget>

// A part of the window that assistive technology takes for its status bar, so that a screen
// reader's status-bar command reads the labels in it. It draws nothing of its own: the window
// shows through it.
class TStatusBar : public QWidget {
 public:
  explicit TStatusBar(QWidget* parent);
};
