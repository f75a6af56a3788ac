#include "experiment/comparison_sentence.h"

#include <cmath>

#include "output/german_number.h"

namespace {

struct TSlider {
  const char* Name;
  int TRunSettings::*Value;
  const char* Unit;  // after the value, with its space
};
constexpr TSlider Sliders[] = {{"Rechtecke", &TRunSettings::Count, ""},
                               {"Rechteckgröße", &TRunSettings::Size, " px"},
                               {"Mutationsrate", &TRunSettings::Mutation, " %"},
                               {"Variationsweite", &TRunSettings::Variation, " px"}};

// A slider's value with its unit: "61 px", "5 %".
QString ValueOf(const TSlider& slider, const TRunSettings& settings) {
  return QString::number(settings.*slider.Value) + slider.Unit;
}

// The sliders whose values differ between the settings; every slider where none does.
std::vector<const TSlider*> Differing(const std::vector<TSettingSummary>& summaries) {
  std::vector<const TSlider*> differing;
  for (const TSlider& slider : Sliders) {
    for (const TSettingSummary& m : summaries) {
      if (m.Settings.*slider.Value != summaries.front().Settings.*slider.Value) {
        differing.push_back(&slider);
        break;
      }
    }
  }
  if (differing.empty()) {
    for (const TSlider& slider : Sliders) differing.push_back(&slider);
  }
  return differing;
}

// Names the settings as a German list does: "0, 5 und 10". Where one slider differs, the
// others are named by its value alone, the slider being named with the best already.
QString Listed(const std::vector<TSettingSummary>& summaries, const std::vector<std::size_t>& of) {
  const std::vector<const TSlider*> differing = Differing(summaries);
  QString list;
  for (std::size_t k = 0; k < of.size(); ++k) {
    if (k > 0) list += k + 1 == of.size() ? " und " : ", ";
    list += differing.size() == 1 ? ValueOf(*differing.front(), summaries[of[k]].Settings)
                                  : SettingName(summaries, of[k]);
  }
  return list;
}

QString ExpectedGenerations(double generations) { return GermanNumber(std::llround(generations)); }

}  // namespace

QString SettingName(const std::vector<TSettingSummary>& summaries, std::size_t setting) {
  QString name;
  for (const TSlider* slider : Differing(summaries)) {
    if (!name.isEmpty()) name += ", ";
    name += QString("%1 %2").arg(slider->Name, ValueOf(*slider, summaries[setting].Settings));
  }
  return name;
}

QString ComparisonSentence(const std::vector<TSettingSummary>& summaries,
                           const TComparison& comparison, bool finished) {
  const QString sofar = finished ? "" : "Bisher: ";
  int runs = 0;
  for (const TSettingSummary& m : summaries) runs += m.Runs;
  if (runs == 0) return "Noch ist kein Lauf fertig.";
  if (!comparison.Reference) {
    return sofar + "Kein Lauf hat das Ziel erreicht: mehr Generationen je Lauf nötig.";
  }
  const std::size_t best = *comparison.Reference;
  const TSettingSummary& b = summaries[best];
  const QString figures = QString("%1 von %2 Läufen, erwartet nach %3 Generationen")
                              .arg(b.Ended)
                              .arg(b.Runs)
                              .arg(ExpectedGenerations(b.ExpectedRunningTime));
  if (summaries.size() == 1) {
    return sofar + "Nur eine Einstellung, nichts zu vergleichen: " + figures + ".";
  }
  std::vector<std::size_t> better, alike;
  bool mostOften = true;
  for (std::size_t s = 0; s < summaries.size(); ++s) {
    if (s == best) continue;
    if (summaries[s].SuccessRate > b.SuccessRate) mostOften = false;
    (comparison.WorseThanReference(s) ? better : alike).push_back(s);
  }
  if (better.empty()) return sofar + "Noch nicht zu unterscheiden: mehr Läufe nötig.";
  QString sentence =
      sofar + SettingName(summaries, best) +
      (mostOften ? " endet am häufigsten und am schnellsten: " : " endet am schnellsten: ") +
      figures + "; sicher besser als " + Listed(summaries, better);
  if (!alike.empty()) {
    sentence += ", von " + Listed(summaries, alike) + " noch nicht zu unterscheiden";
  }
  return sentence + ".";
}
