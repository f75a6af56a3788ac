#pragma once

#include <QPushButton>

// A push button as the desktop has it: a click, Space, Return or Enter on the focused button
// presses it, and its one-pixel edge shows on any window. While a screen reader listens, the
// number pad's Enter is the screen reader's (Orca reads the status bar with Insert and it), and
// the button lets it be: Orca does not always keep the key from the program, and a paused run
// would be replaced by a new one each time the status bar is read.
class TButton : public QPushButton {
 public:
  TButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
