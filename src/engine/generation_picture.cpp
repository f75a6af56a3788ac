#include "engine/generation_picture.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Each digit three pixels wide and five high, a row of bits a pixel row, the leftmost pixel
// in the highest bit.
constexpr int DigitWidth = 3;
constexpr int DigitHeight = 5;
constexpr std::array<std::array<unsigned char, DigitHeight>, 10> Digits{{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

constexpr TColor KeptFrame = clWhite;
constexpr TColor Figures = clWhite;
constexpr TColor FiguresBox = clBlack;

// A quarter of a field coordinate (never negative), half up.
int Quarter(int coordinate) { return (coordinate + 2) / 4; }

TRect TileAt(int rank) {
  const int left = rank % GridColumns * TileWidth;
  const int top = rank / GridColumns * TileHeight;
  return {left, top, left + TileWidth, top + TileHeight};
}

// The layout at a quarter of its size, as edges only.
void ScaleDown(const TLayout& layout, TLayout& scaled) {
  scaled.clear();
  for (const TBaseRecht& r : layout) {
    scaled.emplace_back(
        TRect{Quarter(r.Left()), Quarter(r.Top()), Quarter(r.Right()), Quarter(r.Bottom())});
  }
}

TRect Moved(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// What is drawn over a tile's layout: the white frame of a kept layout, as four lines, and the
// score in the top-left corner, a black box with the figures' pixels in white, a run of lit
// pixels in a row a shape. A shape of one pixel's height or width is all outline.
void AppendMarks(std::vector<TPictureShape>& shapes, const TRect& tile, int score, bool kept) {
  const auto line = [&](int left, int top, int right, int bottom, TColor color) {
    shapes.push_back({{left, top, right, bottom}, color, color});
  };
  if (kept) {
    line(tile.Left, tile.Top, tile.Right, tile.Top + 1, KeptFrame);
    line(tile.Left, tile.Bottom - 1, tile.Right, tile.Bottom, KeptFrame);
    line(tile.Left, tile.Top, tile.Left + 1, tile.Bottom, KeptFrame);
    line(tile.Right - 1, tile.Top, tile.Right, tile.Bottom, KeptFrame);
  }
  const std::string figures = std::to_string(score);
  const int boxLeft = tile.Left + 1;
  const int boxTop = tile.Top + 1;
  const int count = static_cast<int>(figures.size());
  line(boxLeft, boxTop, boxLeft + 1 + count * (DigitWidth + 1), boxTop + DigitHeight + 2,
       FiguresBox);
  for (int row = 0; row < DigitHeight; ++row) {
    const int y = boxTop + 1 + row;
    for (int d = 0; d < count; ++d) {
      const unsigned bits = Digits[static_cast<std::size_t>(figures[d] - '0')][row];
      const int x = boxLeft + 1 + d * (DigitWidth + 1);
      for (int column = 0; column < DigitWidth;) {
        if ((bits >> (DigitWidth - 1 - column) & 1u) == 0) {
          ++column;
          continue;
        }
        int end = column;
        while (end < DigitWidth && (bits >> (DigitWidth - 1 - end) & 1u) != 0) ++end;
        line(x + column, y, x + end, y + 1, Figures);
        column = end;
      }
    }
  }
}

}  // namespace

std::vector<TPictureShape> GenerationShapes(const TGeneration& generation) {
  const TPictureColors& colors = PictureColors;
  std::vector<TPictureShape> shapes;
  TLayout scaled;
  TLayout overlaps;
  for (int rank = 0; rank < LayoutCount; ++rank) {
    const TRankedLayout& ranked = generation[rank];
    const TRect tile = TileAt(rank);
    shapes.push_back({tile, colors.Pen, colors.Frame});
    ScaleDown(*ranked.Layout, scaled);
    overlaps.clear();
    AppendSharedRects(scaled, overlaps);
    for (const TBaseRecht& r : scaled) {
      shapes.push_back({Moved(r.Edges(), tile.Left, tile.Top), colors.Pen, colors.Rectangle});
    }
    for (const TBaseRecht& r : overlaps) {
      shapes.push_back({Moved(r.Edges(), tile.Left, tile.Top), colors.Pen, colors.Overlap});
    }
    AppendMarks(shapes, tile, ranked.Score, ranked.Kept);
  }
  return shapes;
}

const TGenerationPainter::TKeptTile* TGenerationPainter::PaintedBefore(const TLayout& scaled,
                                                                       int score) const {
  const auto sameEdges = [](const TBaseRecht& a, const TBaseRecht& b) {
    return a.Edges() == b.Edges();
  };
  for (const TKeptTile& kept : FKept[FLast]) {
    if (kept.Pixels.Width() == TileWidth && kept.Score == score &&
        std::equal(scaled.begin(), scaled.end(), kept.Scaled.begin(), kept.Scaled.end(), sameEdges))
      return &kept;
  }
  return nullptr;
}

void TGenerationPainter::Paint(const TGeneration& generation, TBitmap& picture) {
  const int next = 1 - FLast;
  for (int rank = 0; rank < LayoutCount; ++rank) {
    const TRankedLayout& ranked = generation[rank];
    const TRect tile = TileAt(rank);
    ScaleDown(*ranked.Layout, FScaled);
    if (const TKeptTile* before = PaintedBefore(FScaled, ranked.Score)) {
      picture.Canvas.Draw(tile.Left, tile.Top, before->Pixels);
    } else {
      FPainter.PaintArea(FScaled, PictureColors, picture, tile);
    }
    if (ranked.Kept) {
      TKeptTile& kept = FKept[next][rank];
      kept.Scaled = FScaled;
      kept.Score = ranked.Score;
      if (kept.Pixels.Width() != TileWidth) {
        kept.Pixels.SetWidth(TileWidth);
        kept.Pixels.SetHeight(TileHeight);
      }
      kept.Pixels.Canvas.Draw(-tile.Left, -tile.Top, picture);  // the tile, clipped out
    }
    FMarks.clear();
    AppendMarks(FMarks, tile, ranked.Score, ranked.Kept);
    for (const TPictureShape& mark : FMarks) {
      picture.Canvas.Pen.Color = mark.Pen;
      picture.Canvas.Brush.Color = mark.Brush;
      picture.Canvas.Rectangle(mark.Edges.Left, mark.Edges.Top, mark.Edges.Right,
                               mark.Edges.Bottom);
    }
  }
  FLast = next;
}
