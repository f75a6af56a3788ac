#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include "window/picture_table.h"

// Makes table one a screen reader walks cell by cell: read only, cells chosen, not rows, the
// arrows moving within it and Tab leaving it, no row numbers.
void MakeWalkable(QTableWidget& table);

// A picture told as a table, for a screen reader to walk cell by cell: a window of its own
// with the table's sentence above it, opened with the focus on the table's first cell; Escape
// closes it. It shows what the picture showed when it was opened.
class TTableWindow : public QWidget {
 public:
  explicit TTableWindow(QWidget* mainWindow);

  // Shows table, or brings the window to the front showing it.
  void Open(const TPictureTable& table);

  QLabel* Sentence;
  QTableWidget* Table;
};
