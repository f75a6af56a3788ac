#pragma once

#include <QPushButton>

// A push button as the desktop has it: a click, Space, Return or Enter on the focused button
// presses it, and its one-pixel edge shows on any window.
class TButton : public QPushButton {
 public:
  TButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
