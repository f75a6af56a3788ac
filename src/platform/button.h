#pragma once

#include <QPushButton>

// A push button as the desktop has it: a click, Space, Return or Enter on the focused button
// presses it.
class TButton : public QPushButton {
 public:
  TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
