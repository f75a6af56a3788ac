#include "window/announcer.h"

#include "window/accessible.h"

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

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
  UseAccessibleInterface<TNotification, TAccessibleAs<QAccessible::Notification>>();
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
