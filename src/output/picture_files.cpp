#include "output/picture_files.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>

#include "engine/generation_picture.h"
#include "output/bitmap_image.h"

TPictureFormat PictureFormatOf(std::string_view fileName) {
  constexpr std::string_view Ending = ".svg";
  if (fileName.size() < Ending.size()) return TPictureFormat::Png;
  const std::string_view end = fileName.substr(fileName.size() - Ending.size());
  for (std::size_t i = 0; i < Ending.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != Ending[i]) return TPictureFormat::Png;
  }
  return TPictureFormat::Svg;
}

std::string PictureFile(const TFieldPicture& picture, TPictureFormat format) {
  return format == TPictureFormat::Svg
             ? Svg(picture.ShownShapes(), picture.Buffer.Width(), picture.Buffer.Height())
             : Png(picture.Buffer);
}

std::string GenerationPictureFile(const TPopulation& population, TPictureFormat format) {
  const TGeneration generation = population.LastGeneration();
  if (format == TPictureFormat::Svg) {
    return Svg(GenerationShapes(generation), FieldWidth, FieldHeight);
  }
  TBitmap picture;
  picture.SetWidth(FieldWidth);
  picture.SetHeight(FieldHeight);
  TGenerationPainter().Paint(generation, picture);
  return Png(picture);
}

std::string Png(const TBitmap& picture) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  ImageOf(picture).save(&device, "PNG");
  return bytes.toStdString();
}

namespace {

void AppendRect(std::string& svg, int left, int top, int width, int height, TColor color) {
  char element[128];
  // 0x00BBGGRR, as the canvas keeps colours, into #RRGGBB.
  std::snprintf(element, sizeof element,
                "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%02X%02X%02X\"/>\n",
                left, top, width, height, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  svg += element;
}

}  // namespace

std::string Svg(const std::vector<TPictureShape>& shapes, int width, int height) {
  char header[256];
  std::snprintf(header, sizeof header,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                width, height, width, height);
  std::string svg = header;
  for (const TPictureShape& shape : shapes) {
    const TRect& r = shape.Edges;
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;  // the canvas draws nothing either
    // The outline is the whole rectangle in the pen's colour, its inside painted over it.
    AppendRect(svg, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, shape.Pen);
    if (r.Right - r.Left > 2 && r.Bottom - r.Top > 2) {
      AppendRect(svg, r.Left + 1, r.Top + 1, r.Right - r.Left - 2, r.Bottom - r.Top - 2,
                 shape.Brush);
    }
  }
  return svg + "</svg>\n";
}

std::string Csv(const TLayout& layout) {
  std::string csv = "left,top,right,bottom\n";
  for (const TBaseRecht& r : layout) {
    csv += std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," +
           std::to_string(r.Right()) + "," + std::to_string(r.Bottom()) + "\n";
  }
  return csv;
}
