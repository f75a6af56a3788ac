/*
 * Builds an SVG document as text in one string, FSvg. The constructor writes the head and opens
 * the root element, each drawing method appends finished elements, and Finish closes the root and
 * gives the string away, so it must be the last call. Titles, descriptions, shown text and font
 * names are escaped on the way in, while root attributes, dashes, anchors and path data go in as
 * they stand and must already be valid inside the markup.
 */
#include "output/svg.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Number(double value) {
  char text[32];
  if (value == std::round(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.2f", value);
  }
  return text;
}

// The mask drops the top byte, so there are always six digits and the text with its terminator
// fills the eight bytes exactly: 0x1FF gives #0001FF.
std::string Color(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
  return text;
}

// Going byte by byte is enough for UTF-8, whose multi-byte characters contain no ASCII bytes.
// Double quotes are replaced too, so the result also fits inside a double-quoted attribute.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string Box(double x, double y, double width, double height) {
  return "x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) +
         "\" height=\"" + Number(height) + "\"";
}

}  // namespace

TSvgWriter::TSvgWriter(int width, int height, std::string_view rootAttributes,
                       const TFileNotes& notes) {
  // The fixed text takes 113 characters and four 32-bit numbers at most 11 each, 157 in all, so
  // nothing is cut off.
  char root[160];
  std::snprintf(root, sizeof root,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\"",
                width, height, width, height);
  FSvg = root;
  if (!rootAttributes.empty()) {
    FSvg += ' ';
    FSvg += rootAttributes;
  }
  FSvg += ">\n";
  if (!notes.Empty()) {
    FSvg += "<title>" + Escaped(notes.Software) + "</title>\n<desc>" + Escaped(notes.Description) +
            "</desc>\n";
  }
}

void TSvgWriter::Rect(double x, double y, double width, double height, std::uint32_t fill) {
  FSvg += "<rect " + Box(x, y, width, height) + " fill=\"" + Color(fill) + "\"/>\n";
}

void TSvgWriter::Polyline(const std::vector<TPoint>& points, std::uint32_t stroke,
                          std::string_view dashes, double width) {
  // SVG fills a polyline with black unless told otherwise, hence the explicit none.
  FSvg += "<polyline fill=\"none\" stroke=\"" + Color(stroke) + "\" stroke-width=\"" +
          Number(width) + "\"";
  if (!dashes.empty()) FSvg += " stroke-dasharray=\"" + std::string(dashes) + "\"";
  FSvg += " points=\"";
  for (const auto& [x, y] : points) FSvg += Number(x) + "," + Number(y) + " ";
  FSvg += "\"/>\n";
}

void TSvgWriter::Polygon(const std::vector<TPoint>& points, std::uint32_t fill, double opacity) {
  FSvg += "<polygon fill=\"" + Color(fill) + "\"";
  // Full opacity is SVG's default and is left out; 0.256 is written as 0.26.
  if (opacity < 1) FSvg += " fill-opacity=\"" + Number(opacity) + "\"";
  FSvg += " points=\"";
  for (const auto& [x, y] : points) FSvg += Number(x) + "," + Number(y) + " ";
  FSvg += "\"/>\n";
}

void TSvgWriter::Circle(double centerX, double centerY, double radius, std::uint32_t stroke) {
  FSvg += "<circle cx=\"" + Number(centerX) + "\" cy=\"" + Number(centerY) + "\" r=\"" +
          Number(radius) + "\" fill=\"none\" stroke=\"" + Color(stroke) + "\"/>\n";
}

void TSvgWriter::Text(double x, double y, std::string_view anchor, std::uint32_t fill,
                      std::string_view fontFamily, int fontPixels, std::string_view text) {
  FSvg += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" +
          std::string(anchor) + "\" fill=\"" + Color(fill) + "\" font-family=\"" +
          Escaped(fontFamily) + "\" font-size=\"" + std::to_string(fontPixels) + "px\">" +
          Escaped(text) + "</text>\n";
}

void TSvgWriter::OutlinedText(std::string_view pathData, std::uint32_t fill,
                              std::string_view text) {
  // The group ties the title to the path that follows.
  FSvg += "<g><title>";
  FSvg += Escaped(text);
  FSvg += "</title><path fill=\"";
  FSvg += Color(fill);
  FSvg += "\" d=\"";
  FSvg += pathData;
  FSvg += "\"/></g>\n";
}

// Moving lets the closing tag go onto the existing buffer instead of a copy of the whole document.
std::string TSvgWriter::Finish() { return std::move(FSvg) + "</svg>\n"; }
