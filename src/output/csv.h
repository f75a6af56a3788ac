#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/course.h"
#include "engine/population.h"

// The tables the programs write, as CSV with a header line.

// "left,top,right,bottom", then one rectangle a line in the layout's order; right and bottom
// are exclusive.
std::string LayoutCsv(const TLayout& layout);

// "generation,score,spread", then the first generation, every generation that scored lower than
// all before it, and the last generation unless it is one of those; a spread the course does not
// have (of a run taken up from a file that had none) is empty. lastSpread, where given, is the
// last generation's where the course has none for it: a running run's, from its population.
std::string CourseCsv(const TCourse& course, std::optional<double> lastSpread = std::nullopt);

// A spread as the files write it: the fewest decimals that read back as the same float, with a
// decimal point, so that a run continued from its file writes what the whole run writes.
std::string SpreadText(float spread);
// A spread written so, from 0 to 1; none where the text is not one, or not the text SpreadText
// writes for it.
std::optional<float> ParseSpread(std::string_view text);
