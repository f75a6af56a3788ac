#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QTimer;

// Tells a screen reader a short text once, as a desktop notification appearing: Orca speaks a
// notification when it is shown, but passes over a plain label whose text changes, and reads
// a description's change wrongly (Qt hands it the object, not the text). It holds four
// notifications of one pixel that paint nothing, so the window looks the same with it, and
// takes them in turn: a screen reader reads a notification's text when it comes to the event,
// maybe after the next text is set, and so texts in quick succession (a run that starts and
// ends at once, a step with its notice) are all heard.
class TAnnouncer : public QWidget {
 public:
  explicit TAnnouncer(QWidget* parent);

  void Announce(const QString& text);

  // A screen reader asks for a notification's text as it shows; after this it is hidden again,
  // its text kept until the notification is taken for another.
  static constexpr int SpokenWithinMs = 2000;

 private:
  std::array<QWidget*, 4> FNotifications;
  std::array<QTimer*, 4> FSpent;  // hides its notification once spoken
  std::size_t FNext = 0;
};
