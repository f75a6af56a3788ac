/*
 * A scope guard notes the focused widget before a dialog opens and focuses it again on leaving.
 */
#include "window/focus_return.h"

#include <QApplication>
#include <QMessageBox>

TFocusReturn::TFocusReturn() : FWidget(QApplication::focusWidget()) {}

TFocusReturn::~TFocusReturn() {
  // Null if nothing had the focus or the widget was deleted meanwhile.
  if (FWidget.isNull() || !FWidget->isVisible()) return;
  QWidget* window = FWidget->window();
  window->raise();
  window->activateWindow();
  FWidget->setFocus(Qt::ActiveWindowFocusReason);
}

void WarnKeepingFocus(QWidget* parent, const QString& title, const QString& text) {
  const TFocusReturn focusReturn;
  QMessageBox::warning(parent, title, text);
}
