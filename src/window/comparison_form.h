#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "experiment/plan.h"

// What the comparison's form reads: each slider's values as a German list ("0, 1, 2, 5, 10"),
// whole numbers as German writes them ("100.000"), and the plan they make. Each says why, in
// German, where what was typed is none.

// The values of a list, each from min to max and none twice.
std::variant<std::vector<int>, QString> ReadValueList(const QString& text, int min, int max);
// A whole number from min to max, its thousands grouped by points or not at all.
std::variant<long long, QString> ReadWholeNumber(const QString& text, long long min, long long max);
// The list as the form shows it: "0, 1, 2".
QString ValueListText(const std::vector<int>& values);

// Why the plan is too large to hold, in German; empty where it is not.
QString PlanTooLarge(const TExperimentPlan& plan);
