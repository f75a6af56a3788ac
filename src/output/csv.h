#pragma once

#include <string>

#include "engine/course.h"
#include "engine/population.h"

// The tables the programs write, as CSV with a header line.

// "left,top,right,bottom", then one rectangle a line in the layout's order; right and bottom
// are exclusive.
std::string LayoutCsv(const TLayout& layout);

// "generation,score", then the first generation, every generation that scored lower than all
// before it, and the last generation unless it is one of those.
std::string CourseCsv(const TCourse& course);
