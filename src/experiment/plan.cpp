#include "experiment/plan.h"

#include <algorithm>
#include <sstream>

#include "output/terminal_text.h"

std::vector<TRunSettings> TExperimentPlan::Settings() const {
  std::vector<TRunSettings> settings;
  for (const int count : Numbers) {
    for (const int size : Size) {
      for (const int mutation : Mutate) {
        for (const int variation : Variation) {
          settings.push_back({count, size, variation, mutation});
        }
      }
    }
  }
  return settings;
}

std::string TExperimentPlan::Problem() const {
  const struct {
    const char* Name;
    const std::vector<int>& Values;
    int Min;
    int Max;
  } lists[] = {{"numbers", Numbers, 1, 100},
               {"size", Size, 0, 100},
               {"mutate", Mutate, 0, 50},
               {"variation", Variation, 1, 100}};
  for (const auto& list : lists) {
    const std::string name = list.Name;
    if (list.Values.empty()) return name + ": no value";
    for (auto value = list.Values.begin(); value != list.Values.end(); ++value) {
      if (*value < list.Min || *value > list.Max) {
        return name + " " + std::to_string(*value) + ": outside " + std::to_string(list.Min) +
               " to " + std::to_string(list.Max);
      }
      if (std::find(list.Values.begin(), value, *value) != value) {
        return name + ": " + std::to_string(*value) + " is listed twice";
      }
    }
  }
  if (Runs < 1 || Runs > 1'000'000)
    return "runs " + std::to_string(Runs) + ": outside 1 to 1000000";
  if (Budget < 1 || Budget > 1'000'000'000) {
    return "budget " + std::to_string(Budget) + ": outside 1 to 1000000000";
  }
  // Counted without making them: a plan far too large is refused as fast as a small one.
  const unsigned long long settings = static_cast<unsigned long long>(Numbers.size()) *
                                      Size.size() * Mutate.size() * Variation.size();
  if (settings > MaxSettings) {
    return std::to_string(settings) + " settings, more than the " + std::to_string(MaxSettings) +
           " an experiment may have";
  }
  if (settings * static_cast<unsigned long long>(Runs) >
      static_cast<unsigned long long>(MaxRunsInAll)) {
    return std::to_string(settings * static_cast<unsigned long long>(Runs)) +
           " runs in all, more than the " + std::to_string(MaxRunsInAll) +
           " an experiment may have";
  }
  return "";
}

namespace {

constexpr const char* Heading = "lurdan-experiment 1";

template <typename T>
bool ReadWhole(const std::string& text, T& value) {
  const std::optional<T> read = ParseWhole<T>(text);
  if (read) value = *read;
  return read.has_value();
}

bool ReadList(const std::string& text, std::vector<int>& values) {
  std::optional<std::vector<int>> read = ParseWholeList<int>(text);
  if (read) values = std::move(*read);
  return read.has_value();
}

}  // namespace

std::string TExperimentPlan::Text() const {
  std::string text = Heading;
  text += "\nnumbers " + WholeListText(Numbers);
  text += "\nsize " + WholeListText(Size);
  text += "\nmutate " + WholeListText(Mutate);
  text += "\nvariation " + WholeListText(Variation);
  text += "\nruns " + std::to_string(Runs);
  text += "\nbudget " + std::to_string(Budget);
  text += "\nstart-state " + std::to_string(StartState);
  text += '\n';
  return text;
}

std::optional<TExperimentPlan> TExperimentPlan::FromText(const std::string& text) {
  std::stringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != Heading) return {};
  TExperimentPlan plan;
  const auto field = [&](const char* name, std::string& value) {
    if (!std::getline(lines, line)) return false;
    const std::string prefix = std::string(name) + " ";
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    value = line.substr(prefix.size());
    return true;
  };
  std::string value;
  const bool read =
      field("numbers", value) && ReadList(value, plan.Numbers) && field("size", value) &&
      ReadList(value, plan.Size) && field("mutate", value) && ReadList(value, plan.Mutate) &&
      field("variation", value) && ReadList(value, plan.Variation) && field("runs", value) &&
      ReadWhole(value, plan.Runs) && field("budget", value) && ReadWhole(value, plan.Budget) &&
      field("start-state", value) && ReadWhole(value, plan.StartState);
  if (!read || std::getline(lines, line)) return {};
  return plan;
}

std::vector<TRunKey> RunOrder(const TExperimentPlan& plan, TShard shard) {
  const int settings = static_cast<int>(plan.Settings().size());
  std::vector<TRunKey> order;
  long long index = 0;
  for (int run = 1; run <= plan.Runs; ++run) {
    for (int setting = 0; setting < settings; ++setting, ++index) {
      if (index % shard.Count == shard.K - 1) order.push_back({setting, run});
    }
  }
  return order;
}
