#include "platform/button.h"

#include <QKeyEvent>

void TButton::keyPressEvent(QKeyEvent* event) {
  // Qt presses a button on Return only in a dialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}
