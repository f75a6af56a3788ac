#include "window/announcer.h"

#include <QTimer>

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
  for (std::size_t n = 0; n < FNotifications.size(); ++n) {
    QWidget* notification = FNotifications[n] = new TNotification(this);
    QTimer* spent = FSpent[n] = new QTimer(this);
    spent->setSingleShot(true);
    spent->setInterval(SpokenWithinMs);
    // Hidden, but named until its turn comes again: a screen reader on a busy machine may
    // come to the showing event seconds late, and must find the words still there.
    connect(spent, &QTimer::timeout, notification, &QWidget::hide);
  }
}

void TAnnouncer::Announce(const QString& text) {
  QWidget* notification = FNotifications[FNext];
  FNext = (FNext + 1) % FNotifications.size();
  notification->hide();
  notification->setAccessibleName(text);
  notification->show();  // what the screen reader is told of: a notification shows
  // Spoken by then: hidden again, so that a look over the window finds no stale words.
  FSpent[FNext == 0 ? FNotifications.size() - 1 : FNext - 1]->start();
}
