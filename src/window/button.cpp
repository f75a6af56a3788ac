#include "window/button.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyle>

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // The style draws the edge in a shade of the window's colour, which on a black window is
  // black: the button keeps the grey of the desktop's own windows for it.
  QPalette own = palette();
  own.setColor(QPalette::Window, style()->standardPalette().color(QPalette::Window));
  setPalette(own);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // Qt presses a button on Return only in a dialog.
  const bool readersKey = event->key() == Qt::Key_Enter && QAccessible::isActive();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !readersKey &&
      !event->isAutoRepeat()) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}
