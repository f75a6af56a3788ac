#include "output/csv.h"

std::string LayoutCsv(const TLayout& layout) {
  std::string csv = "left,top,right,bottom\n";
  for (const TBaseRecht& r : layout) {
    csv += std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," +
           std::to_string(r.Right()) + "," + std::to_string(r.Bottom()) + "\n";
  }
  return csv;
}

std::string CourseCsv(const TCourse& course) {
  std::string csv = "generation,score\n";
  for (const TImprovement& step : course.Improvements()) {
    csv += std::to_string(step.Generation) + "," + std::to_string(step.Score) + "\n";
  }
  if (!course.Improvements().empty() &&
      course.Improvements().back().Generation != course.LastGeneration()) {
    csv +=
        std::to_string(course.LastGeneration()) + "," + std::to_string(course.BestScore()) + "\n";
  }
  return csv;
}
