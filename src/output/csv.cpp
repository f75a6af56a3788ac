#include "output/csv.h"

#include <charconv>

std::string LayoutCsv(const TLayout& layout) {
  std::string csv = "left,top,right,bottom\n";
  for (const TBaseRecht& r : layout) {
    csv += std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," +
           std::to_string(r.Right()) + "," + std::to_string(r.Bottom()) + "\n";
  }
  return csv;
}

std::string SpreadText(float spread) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, spread, std::chars_format::fixed);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::optional<float> ParseSpread(std::string_view text) {
  float spread = 0;
  const char* end = text.data() + text.size();
  // Digits first: from_chars would take a sign, "inf" and "nan", which no spread is.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [at, error] = std::from_chars(text.data(), end, spread, std::chars_format::fixed);
  if (error != std::errc() || at != end || !(spread >= 0 && spread <= 1)) return std::nullopt;
  // Only as written: another text of the same float would not be written back as it stands.
  if (SpreadText(spread) != text) return std::nullopt;
  return spread;
}

namespace {

std::string CourseLine(long long generation, int score, std::optional<double> spread) {
  return std::to_string(generation) + "," + std::to_string(score) + "," +
         (spread ? SpreadText(static_cast<float>(*spread)) : std::string()) + "\n";
}

}  // namespace

std::string CourseCsv(const TCourse& course, std::optional<double> lastSpread) {
  std::string csv = "generation,score,spread\n";
  const std::vector<TImprovement>& steps = course.Improvements();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    csv += CourseLine(steps[i].Generation, steps[i].Score, course.SpreadOf(i));
  }
  if (!steps.empty() && steps.back().Generation != course.LastGeneration()) {
    const std::optional<double> spread = course.LastSpread();
    csv += CourseLine(course.LastGeneration(), course.BestScore(), spread ? spread : lastSpread);
  }
  return csv;
}
