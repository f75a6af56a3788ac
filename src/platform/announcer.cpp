#include "platform/announcer.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* AccessibleAnnouncer(const QString& /*className*/, QObject* object) {
  auto* announcer = dynamic_cast<TAnnouncer*>(object);
  return announcer != nullptr ? new QAccessibleWidget(announcer, QAccessible::Notification)
                              : nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(AccessibleAnnouncer), true);
  (void)accessible;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 1, 1);
  hide();
}

void TAnnouncer::Announce(const QString& text) {
  hide();
  setAccessibleName(text);
  show();  // what the screen reader is told of: a notification shows
}
