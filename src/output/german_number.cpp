#include "output/german_number.h"

#include <QLocale>

QString GermanNumber(long long number) {
  static const QLocale german(QLocale::German, QLocale::Germany);
  return german.toString(number);
}

QString Counted(long long count, const char* one, const char* many, QString (*number)(long long)) {
  return number(count) + " " + (count == 1 ? one : many);
}
