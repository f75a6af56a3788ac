#include "experiment/german_figures.h"

#include <QLocale>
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
