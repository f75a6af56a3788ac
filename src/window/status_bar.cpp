#include "window/status_bar.h"

#include "window/accessible.h"

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  UseAccessibleInterface<TStatusBar, TAccessibleAs<QAccessible::StatusBar>>();
}
