#include "output/german_number.h"

#include <QLocale>

QString GermanNumber(long long number) {
  static const QLocale german(QLocale::German, QLocale::Germany);
  return german.toString(number);
}

QString GermanCount(long long count, const char* one, const char* many) {
  return GermanNumber(count) + " " + (count == 1 ? one : many);
}
