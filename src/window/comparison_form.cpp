#include "window/comparison_form.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "output/german_number.h"

namespace {

QString Outside(long long number, long long min, long long max) {
  return QString("%1 liegt nicht im Bereich von %2 bis %3.")
      .arg(GermanNumber(number), GermanNumber(min), GermanNumber(max));
}

// A whole number without sign, grouped by points in threes or not at all.
std::optional<long long> ParseGerman(const QString& text) {
  static const QRegularExpression plain("^[0-9]{1,12}$");
  static const QRegularExpression grouped("^[0-9]{1,3}(\\.[0-9]{3}){1,3}$");
  if (!plain.match(text).hasMatch() && !grouped.match(text).hasMatch()) return {};
  return QString(text).remove('.').toLongLong();
}

}  // namespace

std::variant<std::vector<int>, QString> ReadValueList(const QString& text, int min, int max) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QString("Bitte einen Wert oder eine Liste eingeben.");
  std::vector<int> values;
  for (const QString& part : trimmed.split(',')) {
    const QString value = part.trimmed();
    if (value.isEmpty()) return QString("Zwischen zwei Kommas oder am Ende fehlt ein Wert.");
    const std::optional<long long> number = ParseGerman(value);
    if (!number) {
      return QString("„%1“ ist keine ganze Zahl; mehrere Werte durch Kommas trennen.").arg(value);
    }
    if (*number < min || *number > max) return Outside(*number, min, max);
    if (std::find(values.begin(), values.end(), *number) != values.end()) {
      return QString("%1 steht zweimal in der Liste.").arg(*number);
    }
    values.push_back(static_cast<int>(*number));
  }
  return values;
}

std::variant<long long, QString> ReadWholeNumber(const QString& text, long long min,
                                                 long long max) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QString("Bitte eine Zahl eingeben.");
  const std::optional<long long> number = ParseGerman(trimmed);
  if (!number) return QString("„%1“ ist keine ganze Zahl.").arg(trimmed);
  if (*number < min || *number > max) return Outside(*number, min, max);
  return *number;
}

QString ValueListText(const std::vector<int>& values) {
  QStringList parts;
  for (const int value : values) parts << QString::number(value);
  return parts.join(", ");
}

QString PlanTooLarge(const TExperimentPlan& plan) {
  // Counted without making them: a plan far too large is refused as fast as a small one.
  const unsigned long long settings =
      !plan.Listed.empty() ? plan.Listed.size()
                           : static_cast<unsigned long long>(plan.Numbers.size()) *
                                 plan.Size.size() * plan.Mutate.size() * plan.Variation.size();
  if (settings > TExperimentPlan::MaxSettings) {
    return QString("%1 Einstellungen, mehr als die %2, die ein Vergleich haben kann.")
        .arg(GermanNumber(static_cast<long long>(settings)))
        .arg(TExperimentPlan::MaxSettings);
  }
  const unsigned long long runs = settings * static_cast<unsigned long long>(plan.Runs);
  if (runs > static_cast<unsigned long long>(TExperimentPlan::MaxRunsInAll)) {
    return QString("%1 Läufe, mehr als die %2, die ein Vergleich haben kann.")
        .arg(GermanNumber(static_cast<long long>(runs)),
             GermanNumber(TExperimentPlan::MaxRunsInAll));
  }
  return "";
}
