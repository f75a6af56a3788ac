// Which format a file's name asks for, as the trace and both save dialogs choose it.

#include "output/file_format.h"

#include <gtest/gtest.h>

TEST(FileFormat, TheEndingOfferedDecidesElseTheFallback) {
  using F = TFileFormat;
  const std::vector<F> pictures{F::Png, F::Svg};
  const std::vector<F> course{F::Csv, F::Png, F::Svg};
  const struct {
    const char* name;
    std::vector<F> offered;
    F otherwise;
    F expected;
  } cases[] = {
      {"bild.png", pictures, F::Svg, F::Png},
      {"bild.svg", pictures, F::Png, F::Svg},
      {"BILD.SVG", pictures, F::Png, F::Svg},
      {"bild.Svg", pictures, F::Png, F::Svg},
      {"bild.svg.png", pictures, F::Svg, F::Png},  // the last ending counts
      {"bild", pictures, F::Svg, F::Svg},          // no ending: the filter's
      {"bild.txt", pictures, F::Png, F::Png},
      {"bild.csv", pictures, F::Svg, F::Svg},  // not offered here
      {"verlauf.csv", course, F::Png, F::Csv},
      {"verlauf.CSV", course, F::Svg, F::Csv},
      {"verlaufcsv", course, F::Png, F::Png},
      {".svg", pictures, F::Png, F::Svg},
      {"svg", pictures, F::Png, F::Png},
      {"", pictures, F::Svg, F::Svg},
      {"bild.\xC3\x9F\xFFsvg", pictures, F::Png, F::Png},  // bytes that are not UTF-8
      {"ordner.svg/bild", pictures, F::Png, F::Png},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileFormatOf(c.name, c.offered, c.otherwise), c.expected) << c.name;
  }
}
