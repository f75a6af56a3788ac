#include "window/spoken_words.h"

#include <QLabel>
#include <QScrollBar>

#include "engine/arrangement.h"

QString WordsOf(const QLabel* caption) { return caption->text().remove(':').trimmed(); }

QString Spoken(const QLabel* caption, const QLabel* value) {
  return WordsOf(caption) + " " + value->text();
}

QString RangeOf(const QScrollBar* bar) {
  return QString("%1 bis %2").arg(bar->minimum()).arg(bar->maximum());
}

QString LayoutInWords(const TArrangement& arrangement, int score) {
  const TLayout* layout = arrangement.ShownLayout();
  if (layout == nullptr) return {};
  const auto squares = static_cast<qsizetype>(layout->size());
  const qsizetype overlaps = static_cast<qsizetype>(arrangement.ShownShapes().size()) - 1 - squares;
  return QString("%1 %2, %3 %4, Fläche %5")
      .arg(squares)
      .arg(squares == 1 ? "Quadrat" : "Quadrate")
      .arg(overlaps)
      .arg(overlaps == 1 ? "Überlagerung" : "Überlagerungen")
      .arg(score);
}
