#pragma once

#include <array>
#include <vector>

#include "engine/canvas.h"
#include "engine/controls.h"
#include "engine/layout_painter.h"
#include "engine/rechteck.h"

inline constexpr int LayoutCount = 16;  // candidate layouts per generation
inline constexpr int ParentCount = 4;   // best layouts kept unchanged by breeding
inline constexpr int FieldWidth = 580;  // the field the squares are placed in, in pixels
inline constexpr int FieldHeight = 400;
inline constexpr int StopScore = 100;  // a run ends once the best score is this or less

using TLayout = std::vector<TBaseRecht>;
using TLayoutScores = std::array<int, LayoutCount>;

// Moves and resizes r, centre and half sizes first, then the edges that follow from them.
void Place(TBaseRecht& r, int centerX, int centerY, int halfWidth, int halfHeight);

// The largest half sides of a bred rectangle in a field of that size.
struct TShapeLimits {
  int MaxHalfWidth;
  int MaxHalfHeight;
};
TShapeLimits ShapeLimits(int fieldWidth, int fieldHeight);

// The half sizes of a bred rectangle that wants halfWidth: the width held to the limits and the
// height that, with it, keeps squareArea up to rounding.
struct THalfSizes {
  int HalfWidth;
  int HalfHeight;
};
THalfSizes ShapeForArea(int halfWidth, int squareArea, const TShapeLimits& limits);

// The parent a layout is bred from: layouts 4k to 4k + 3 form group k, bred from parent k.
int Group(int layout);

// The half side that, with the other half side, keeps a rectangle's full area:
// squareArea / (2 * otherHalfSide) / 2, rounded to the nearest whole number, a tie to the even
// one. squareArea >= 0, otherHalfSide > 0.
int HalfSideForArea(int squareArea, int otherHalfSide);

// Appends the intersection of every overlapping pair of layout's rectangles to overlaps, in the
// order (0,1), (0,2), ..., (1,2), ....
void AppendSharedRects(const TLayout& layout, TLayout& overlaps);

// The edges of one layout's rectangles, one array per edge, so that loops over them vectorise.
struct TEdgeArrays {
  void Fill(const TLayout& layout);
  int Count() const { return static_cast<int>(Lefts.size()); }

  std::vector<int> Lefts, Tops, Rights, Bottoms;
};

// One shape of the picture as the canvas draws it: the outermost pixels of Edges in Pen, the
// inside in Brush.
struct TPictureShape {
  TRect Edges;
  TColor Pen;
  TColor Brush;
};

// One layout of the generation last scored, at its place in the ranking.
struct TRankedLayout {
  const TLayout* Layout;
  int Score;
  bool Kept;  // one of the ParentCount best, kept unchanged for the next generation
};
// The generation last scored, best first; its layouts stay as they were scored until the next
// generation is scored or the population is dropped.
using TGeneration = std::array<TRankedLayout, LayoutCount>;

// The evolutionary search: a population of LayoutCount layouts of equal squares, their overlap
// rectangles, and the off-screen picture of the best one. It reads its settings from and shows
// its results on a TControls, and knows nothing else of the window.
//
// One generation: empty the overlaps, score every layout by its overlaps, RankLayouts, draw the
// best layout, show its score, then stop or Breed. The window shows far fewer pictures than
// generations run, so the picture is painted, and the best layout's overlaps found, only when
// the buffer is read.
class TArrangement {
 public:
  explicit TArrangement(TControls& controls) : Controls(controls) {}

  // Fills the (empty) layouts with NumbersPosition squares each at random places in the field.
  void SeedPopulation();
  void EmptyLayouts();
  void EmptyOverlaps();

  // The scores FindOverlaps and SumOverlapAreas give, without keeping any overlap.
  void ScoreLayouts(TLayoutScores& Sums);
  // Appends the intersection of every overlapping pair of every layout (or of one) to its
  // overlap list, pairs in the order (0,1), (0,2), ..., (1,2), ...; the lists must be empty.
  void FindOverlaps();
  void FindOverlapsOf(int layout);
  // Sums[i] := summed area of layout i's overlap rectangles.
  void SumOverlapAreas(TLayoutScores& Sums) const;
  // Selection sort of Sums[first..last], ascending, carrying Order along. On equal scores the
  // first met stays in front, so Order[0] is the lowest-indexed of the best layouts.
  static void RankLayouts(TLayoutScores& Sums, TLayoutScores& Order, int first, int last);

  // Draws layout index with its overlaps into canvas, the buffer's, and shows the buffer.
  void DrawLayout(TCanvas& canvas, int index);
  // What finding the overlaps of layout index, whose score is score, and DrawLayout would do,
  // but the pixels and the overlaps are owed by the buffer until it is read; the canvas's pen
  // and brush are set at once. The layout must stay as it is until then, as a parent does.
  void DrawLayoutWhenRead(int index, int score);
  // Whether Overlaps[index] holds just what FindOverlapsOf(index) would put there.
  bool OverlapsArePairsOf(int index) const;

  // Replaces every layout but the ParentCount best by a mutated copy of its group's parent.
  // The layouts it replaces are kept aside, so that the generation scored can still be shown.
  void Breed(const TLayoutScores& Sums, const TLayoutScores& Order);

  // Whether a generation has been scored since the population was seeded.
  bool HasScoredGeneration() const { return FScored; }
  // The generation last scored by RunGeneration; HasScoredGeneration must be true.
  TGeneration LastGeneration() const;

  // One generation as the idle loop runs it; shows the best layout and its score.
  void RunGeneration();
  // Drops the whole population, shows score 0 and blanks the picture.
  void ClearAll();

  // Makes Buffer the size of the picture control, all black.
  void CreateBuffer();
  // Fills the buffer black, framed with the canvas's current pen, and shows it.
  void BlankPicture();

  // The layout the picture shows, or null while it shows none (before the first generation of
  // a run, and after clearing). It stays as it is until the next generation draws.
  const TLayout* ShownLayout() const;
  // The picture shown, as the shapes it is painted from in their order: the frame, the squares,
  // their overlaps. Empty while it shows no layout.
  std::vector<TPictureShape> ShownShapes() const;

  std::array<TLayout, LayoutCount> Layouts;
  std::array<TLayout, LayoutCount> Overlaps;
  TBitmap Buffer;

 private:
  void PaintLayout(TCanvas& canvas, int index, bool overlapsArePairs);

  TControls& Controls;
  TEdgeArrays FEdges;  // of the layout being scored
  // The last generation's ranking, and the layouts Breed replaced after it, which children
  // were written into instead of the layouts themselves and then swapped with them.
  TLayoutScores FLastSums{};
  TLayoutScores FLastOrder{};
  bool FScored = false;
  std::array<TLayout, LayoutCount> FReplaced;
  int FShown = -1;  // the index of the layout the picture shows, or -1
  TLayoutPainter FPainter;
};
