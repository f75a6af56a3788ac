#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/file_notes.h"

// The one SVG writer: a document of width by height user units, one pixel each, written
// element by element in the order they are drawn, later ones on top. Colours are 0xRRGGBB;
// coordinates are written with at most two decimals, whole numbers without any.
class TSvgWriter {
 public:
  using TPoint = std::pair<double, double>;

  // rootAttributes, if any, are written into the svg element after its size and view box; the
  // notes, if any, as its title and description.
  TSvgWriter(int width, int height, std::string_view rootAttributes = {},
             const TFileNotes& notes = {});

  void Rect(double x, double y, double width, double height, std::uint32_t fill);
  // A line width units wide through points; dashes, if any, as SVG's stroke-dasharray.
  void Polyline(const std::vector<TPoint>& points, std::uint32_t stroke,
                std::string_view dashes = {}, double width = 1);
  // A filled shape without an outline, opacity from 0 (unseen) to 1.
  void Polygon(const std::vector<TPoint>& points, std::uint32_t fill, double opacity = 1);
  void Circle(double centerX, double centerY, double radius, std::uint32_t stroke);
  // UTF-8 text with its baseline at y, anchored at x by its start, middle or end.
  void Text(double x, double y, std::string_view anchor, std::uint32_t fill,
            std::string_view fontFamily, int fontPixels, std::string_view text);
  // A text drawn as the outlines of its glyphs (pathData, in SVG's path syntax), so that it
  // looks the same whatever fonts the viewer has, with the text itself as its title, for search
  // and copying.
  void OutlinedText(std::string_view pathData, std::uint32_t fill, std::string_view text);

  // The whole document; the writer is done with.
  std::string Finish();

 private:
  std::string FSvg;
};
