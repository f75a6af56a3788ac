#include "platform/announcer.h"

#include <QAccessibleWidget>

namespace {

// The one kind of widget a screen reader takes for a notification.
class TNotification : public QWidget {
 public:
  explicit TNotification(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
  }
};

QAccessibleInterface* AccessibleNotification(const QString& /*className*/, QObject* object) {
  auto* notification = dynamic_cast<TNotification*>(object);
  return notification != nullptr ? new QAccessibleWidget(notification, QAccessible::Notification)
                                 : nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(AccessibleNotification), true);
  (void)accessible;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 1, 1);
  for (QWidget*& notification : FNotifications) notification = new TNotification(this);
}

void TAnnouncer::Announce(const QString& text) {
  QWidget* notification = FNotifications[FNext];
  FNext = (FNext + 1) % FNotifications.size();
  notification->hide();
  notification->setAccessibleName(text);
  notification->show();  // what the screen reader is told of: a notification shows
}
