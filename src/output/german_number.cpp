#include "output/german_number.h"

#include <QLocale>

QString GermanNumber(long long number) {
  static const QLocale german(QLocale::German, QLocale::Germany);
  return german.toString(number);
}
