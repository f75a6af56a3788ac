#include "output/picture_files.h"

#include "engine/generation_picture.h"
#include "output/bitmap_image.h"
#include "output/png.h"
#include "output/svg.h"

namespace {

// 0x00BBGGRR, as the canvas keeps colours, as 0xRRGGBB.
std::uint32_t RgbOf(TColor color) {
  return (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

}  // namespace

std::string PictureFile(const TFieldPicture& picture, TFileFormat format, const TFileNotes& notes) {
  const TBitmap& buffer = picture.Buffer;
  return format == TFileFormat::Svg
             ? ShapesSvg(picture.ShownShapes(), buffer.Width(), buffer.Height(), notes)
             : PngOf(ImageOf(buffer), notes);
}

std::string GenerationPictureFile(const TPopulation& population, TFileFormat format,
                                  const TFileNotes& notes) {
  const TGeneration generation = population.LastGeneration();
  if (format == TFileFormat::Svg) {
    return ShapesSvg(GenerationShapes(generation), FieldWidth, FieldHeight, notes);
  }
  TBitmap picture;
  picture.SetWidth(FieldWidth);
  picture.SetHeight(FieldHeight);
  TGenerationPainter().Paint(generation, picture);
  return PngOf(ImageOf(picture), notes);
}

std::string ShapesSvg(const std::vector<TPictureShape>& shapes, int width, int height,
                      const TFileNotes& notes) {
  TSvgWriter svg(width, height, "shape-rendering=\"crispEdges\"", notes);
  for (const TPictureShape& shape : shapes) {
    const TRect& r = shape.Edges;
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;  // the canvas draws nothing either
    // The outline is the whole rectangle in the pen's colour, its inside painted over it.
    svg.Rect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, RgbOf(shape.Pen));
    if (r.Right - r.Left > 2 && r.Bottom - r.Top > 2) {
      svg.Rect(r.Left + 1, r.Top + 1, r.Right - r.Left - 2, r.Bottom - r.Top - 2,
               RgbOf(shape.Brush));
    }
  }
  return svg.Finish();
}
