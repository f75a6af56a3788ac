#pragma once

#include <QWidget>
#include <functional>

// Words for a screen reader alone: a widget of one pixel that paints nothing, so the window
// looks the same with it, read as a line of text worked out when it is asked for. A value that
// changes with every generation then costs nothing until somebody reads it.
class TSpokenText : public QWidget {
 public:
  explicit TSpokenText(QWidget* parent);

  std::function<QString()> Text;
};
