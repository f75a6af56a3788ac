#include "window/focus_return.h"

#include <QApplication>

TFocusReturn::TFocusReturn() : FWidget(QApplication::focusWidget()) {}

TFocusReturn::~TFocusReturn() {
  if (FWidget.isNull() || !FWidget->isVisible()) return;
  QWidget* window = FWidget->window();
  window->raise();
  window->activateWindow();
  FWidget->setFocus(Qt::ActiveWindowFocusReason);
}
