#pragma once

#include <QString>
#include <QWidget>

// Tells a screen reader a short text once, as a desktop notification appearing: Orca speaks a
// notification when it is shown, but passes over a plain label whose text changes. It is a
// widget of one pixel that paints nothing, so the window looks the same with it.
class TAnnouncer : public QWidget {
 public:
  explicit TAnnouncer(QWidget* parent);

  void Announce(const QString& text);
};
