#include "platform/status_bar.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* AccessibleStatusBar(const QString& /*className*/, QObject* object) {
  auto* bar = dynamic_cast<TStatusBar*>(object);
  return bar != nullptr ? new QAccessibleWidget(bar, QAccessible::StatusBar) : nullptr;
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(AccessibleStatusBar), true);
  (void)accessible;
}
