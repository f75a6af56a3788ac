#include "window/spoken_words.h"

#include <QFileInfo>

#include <QLabel>
#include <QLocale>

#include <QScrollBar>
#include "output/german_number.h"

QString SpokenNumber(long long number) {
  // Without a locale of its own (C, POSIX) a number has no groups: digits alone.
  static const QLocale locale = [] {
    QLocale system = QLocale::system();
    if (system.language() == QLocale::C) system.setNumberOptions(QLocale::OmitGroupSeparator);
    return system;
  }();
  return locale.toString(number);
}

QString SpokenCount(long long count, const char* one, const char* many) {
  return Counted(count, one, many, SpokenNumber);
}

QString InWords(QString text) {
  text.replace("ges.", "gesamt").replace("min. ", "minimale ");
  text.remove(':').remove("...").remove(QChar(0x2026));
  return text.simplified();
}

QString WordsOf(const QLabel* caption) { return InWords(caption->text()); }

QString Spoken(const QLabel* caption, const QLabel* value) {
  return WordsOf(caption) + " " + value->text();
}

QString RangeOf(const QScrollBar* bar) {
  return QString("%1 bis %2").arg(bar->minimum()).arg(bar->maximum());
}

QString GenerationInWords(const TGeneration& generation, long long number) {
  QStringList kept;
  for (int rank = 0; rank < ParentCount; ++rank) kept << SpokenNumber(generation[rank].Score);
  return QString(
             "Ganze Generation %1: %2 Anordnungen, die beste mit Fläche %3, die schlechteste mit "
             "Fläche %4; behalten werden die erste Reihe, Flächen %5; Strg+T zeigt sie als "
             "Tabelle")
      .arg(SpokenNumber(number))
      .arg(generation.size())
      .arg(SpokenNumber(generation.front().Score), SpokenNumber(generation.back().Score),
           kept.join(", "));
}

QString LayoutInWords(const TFieldPicture& picture, int score) {
  const TLayout* layout = picture.ShownLayout();
  if (layout == nullptr) return "Leeres Feld";
  const auto squares = static_cast<qsizetype>(layout->size());
  const qsizetype overlaps = static_cast<qsizetype>(picture.ShownShapes().size()) - 1 - squares;
  return SpokenCount(squares, "Quadrat", "Quadrate") + ", " +
         SpokenCount(overlaps, "Überlagerung", "Überlagerungen") + ", Fläche " +
         SpokenNumber(score);
}

QString PictureInWords(const TSearch& search) {
  return search.ShowsWholeGeneration()
             ? GenerationInWords(search.Population().LastGeneration(), search.Generation())
             : LayoutInWords(search.FieldPicture(), search.Score());
}

QString SavedInWords(const QString& name) { return "Gespeichert: " + QFileInfo(name).fileName(); }
