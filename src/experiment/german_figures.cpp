#include "experiment/german_figures.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "experiment/summary.h"
#include "output/german_number.h"

namespace {

const QLocale& German() {
  static const QLocale german(QLocale::German, QLocale::Germany);
  return german;
}

}  // namespace

QString PercentText(double share) { return DecimalText(100 * share, 1) + " %"; }

QString ShareIntervalText(const TInterval& interval) {
  return QString("%1–%2 %")
      .arg(std::llround(100 * interval.Low))
      .arg(std::llround(100 * interval.High));
}

QString GenerationsText(double generations, long long budget) {
  if (std::isinf(generations)) return "> " + GermanNumber(budget);
  return GermanNumber(std::llround(generations));
}

QString GenerationsIntervalText(const TInterval& interval) {
  return GermanNumber(std::llround(interval.Low)) + "–" +
         (std::isinf(interval.High) ? QString("∞") : GermanNumber(std::llround(interval.High)));
}

QString DecimalText(double value, int decimals) { return German().toString(value, 'f', decimals); }

QString PValueGerman(double p) { return QString::fromStdString(PValueText(p, ',')); }

QString ScoreText(double score) {
  return std::isinf(score) || std::isnan(score) ? QString("–") : DecimalText(score, 1);
}

std::string AlignedTable(const std::vector<QStringList>& rows) {
  std::vector<qsizetype> widths;
  for (const QStringList& row : rows) {
    widths.resize(std::max<std::size_t>(widths.size(), row.size()), 0);
    for (qsizetype c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  QString table;
  for (const QStringList& row : rows) {
    QString line;
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += c == 0 ? row[c].leftJustified(widths[c]) : row[c].rightJustified(widths[c]);
    }
    table += line + "\n";
  }
  return table.toStdString();
}
