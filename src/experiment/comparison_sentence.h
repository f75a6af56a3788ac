#pragma once

#include <QString>
#include <vector>

#include "experiment/comparison.h"
#include "experiment/statistics.h"

// A setting named by the sliders in which the compared settings differ ("Mutationsrate 1",
// "Mutationsrate 1, Variationsweite 3"), or, with none differing, by every slider.
QString SettingName(const std::vector<TSettingSummary>& summaries, std::size_t setting);

// What the comparison shows, in one German sentence that claims no more than the test
// supports: the best setting (the comparison's reference, chosen as the best) with its figures,
// which settings it is better than beyond chance and which it cannot be told apart from yet;
// "Bisher" while runs are still to come.
QString ComparisonSentence(const std::vector<TSettingSummary>& summaries,
                           const TComparison& comparison, bool finished);
