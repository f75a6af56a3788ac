#include "engine/arrangement.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "engine/random.h"
#include "engine/rounding.h"

void Place(TBaseRecht& r, int centerX, int centerY, int halfWidth, int halfHeight) {
  r.SetCenterX(centerX);
  r.SetCenterY(centerY);
  r.SetHalfWidth(halfWidth);
  r.SetHalfHeight(halfHeight);
  r.SetLeft(centerX - halfWidth);
  r.SetRight(centerX + halfWidth);
  r.SetTop(centerY - halfHeight);
  r.SetBottom(centerY + halfHeight);
}

void TArrangement::SeedPopulation() {
  const int count = Controls.NumbersPosition();
  const int width = Controls.PictureWidth();
  const int height = Controls.PictureHeight();
  for (TLayout& layout : Layouts) {
    for (int k = 0; k < count; ++k) {
      const int size = Controls.SizePosition();
      const int centerX = size + Random(width - 2 * size);
      const int centerY = size + Random(height - 2 * size);
      TBaseRecht square;
      Place(square, centerX, centerY, size, size);
      layout.push_back(square);
    }
  }
}

void TArrangement::EmptyLayouts() {
  for (TLayout& layout : Layouts) layout.clear();
  FScored = false;  // the generation scored is gone with its layouts
}

void TArrangement::EmptyOverlaps() {
  for (TLayout& overlaps : Overlaps) overlaps.clear();
}

namespace {

// On x86-64 a hot loop is built twice, for the baseline and for AVX2, and the CPU it runs on
// picks one; elsewhere it is built once.
#if defined(__x86_64__)
#define ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define ALSO_FOR_AVX2
#endif

// The summed area of all pairwise intersections of count rectangles, given edge by edge. An
// empty intersection has a width or height of zero or less and adds nothing, so the loop needs
// no branch and vectorises, for AVX2 too where the CPU has it.
ALSO_FOR_AVX2 int PairOverlapSum(const int* lefts, const int* tops, const int* rights,
                                 const int* bottoms, int count) {
  int sum = 0;
  for (int a = 0; a < count; ++a) {
    const int left = lefts[a];
    const int top = tops[a];
    const int right = rights[a];
    const int bottom = bottoms[a];
    for (int b = a + 1; b < count; ++b) {
      const int width = std::max(std::min(right, rights[b]) - std::max(left, lefts[b]), 0);
      const int height = std::max(std::min(bottom, bottoms[b]) - std::max(top, tops[b]), 0);
      sum += width * height;
    }
  }
  return sum;
}

}  // namespace

// The four edges of an intersection are the larger left and top and the smaller right and bottom
// of the pair's, all four worked out in one vector step.
ALSO_FOR_AVX2 void AppendSharedRects(const TLayout& layout, TLayout& overlaps) {
  using TEdges = int __attribute__((vector_size(sizeof(TRect))));  // left, top, right, bottom
  const auto edgesOf = [](const TBaseRecht& r) { return std::bit_cast<TEdges>(r.Edges()); };
  const std::size_t count = layout.size();
  for (std::size_t a = 0; a < count; ++a) {
    const TEdges first = edgesOf(layout[a]);
    for (std::size_t b = a + 1; b < count; ++b) {
      const TEdges second = edgesOf(layout[b]);
      const TEdges larger = first > second ? first : second;
      const TEdges smaller = first < second ? first : second;
      const TEdges both = __builtin_shufflevector(larger, smaller, 0, 1, 6, 7);
      if (both[0] < both[2] && both[1] < both[3]) {
        overlaps.emplace_back(std::bit_cast<TRect>(both));
      }
    }
  }
}

void TEdgeArrays::Fill(const TLayout& layout) {
  Lefts.clear();
  Tops.clear();
  Rights.clear();
  Bottoms.clear();
  for (const TBaseRecht& r : layout) {
    Lefts.push_back(r.Left());
    Tops.push_back(r.Top());
    Rights.push_back(r.Right());
    Bottoms.push_back(r.Bottom());
  }
}

void TArrangement::ScoreLayouts(TLayoutScores& Sums) {
  for (int i = 0; i < LayoutCount; ++i) {
    FEdges.Fill(Layouts[i]);
    Sums[i] = PairOverlapSum(FEdges.Lefts.data(), FEdges.Tops.data(), FEdges.Rights.data(),
                             FEdges.Bottoms.data(), FEdges.Count());
  }
}

void TArrangement::FindOverlaps() {
  for (int i = 0; i < LayoutCount; ++i) FindOverlapsOf(i);
}

void TArrangement::FindOverlapsOf(int i) { AppendSharedRects(Layouts[i], Overlaps[i]); }

void TArrangement::SumOverlapAreas(TLayoutScores& Sums) const {
  for (int i = 0; i < LayoutCount; ++i) {
    Sums[i] = 0;
    for (const TBaseRecht& r : Overlaps[i])
      Sums[i] += (r.Bottom() - r.Top()) * (r.Right() - r.Left());
  }
}

void TArrangement::RankLayouts(TLayoutScores& Sums, TLayoutScores& Order, int first, int last) {
  for (int a = first; a < last; ++a) {
    int best = a;
    for (int b = a + 1; b <= last; ++b) {
      if (Sums[b] < Sums[best]) best = b;
    }
    std::swap(Sums[a], Sums[best]);
    std::swap(Order[a], Order[best]);
  }
}

void TArrangement::DrawLayout(TCanvas& canvas, int index) {
  FShown = index;
  PaintLayout(canvas, index, &canvas == &Buffer.Canvas && OverlapsArePairsOf(index));
  Controls.ShowPicture(Buffer);
}

// The pen and brush are set at once, as the frame and the shapes would leave them, though the
// painting itself waits until the picture is read: blanking the picture draws its frame with
// the pen left behind, black before any layout was drawn and green after.
void TArrangement::DrawLayoutWhenRead(int index, int score) {
  // An overlap is drawn last if there is any, and there is one exactly when the score is above
  // zero.
  FShown = index;
  TCanvas& canvas = Buffer.Canvas;
  canvas.Pen.Color = PictureColors.Pen;
  canvas.Brush.Color = PictureColors.Frame;
  if (!Layouts[index].empty()) {
    canvas.Pen.Width = 1;
    canvas.Brush.Color = score > 0 ? PictureColors.Overlap : PictureColors.Rectangle;
  }
  Buffer.Owe([this, index] {
    Overlaps[index].clear();
    FindOverlapsOf(index);
    PaintLayout(Buffer.Canvas, index, true);
  });
  Controls.ShowPicture(Buffer);
}

void TArrangement::PaintLayout(TCanvas& canvas, int index, bool overlapsArePairs) {
  canvas.Brush.Color = PictureColors.Frame;
  canvas.Pen.Color = PictureColors.Pen;
  TLayout& layout = Layouts[index];
  TLayout& overlaps = Overlaps[index];
  for (TBaseRecht& r : layout) r.SetColor(PictureColors.Rectangle);
  for (TBaseRecht& r : overlaps) r.SetColor(PictureColors.Overlap);
  if (overlapsArePairs && layout.size() <= TLayoutPainter::MaxRectangles) {
    // What painting shape by shape below would give, each pixel painted once.
    FPainter.Paint(layout, PictureColors, Buffer);
    if (!overlaps.empty() || !layout.empty()) {
      canvas.Pen.Width = 1;  // as the last shape's Draw leaves the canvas
      canvas.Brush.Color = overlaps.empty() ? PictureColors.Rectangle : PictureColors.Overlap;
    }
  } else {
    canvas.Rectangle(0, 0, Buffer.Width(), Buffer.Height());
    for (const TBaseRecht& r : layout) r.Draw(canvas);
    for (const TBaseRecht& r : overlaps) r.Draw(canvas);
  }
}

bool TArrangement::OverlapsArePairsOf(int index) const {
  TLayout pairs;
  AppendSharedRects(Layouts[index], pairs);
  return std::equal(Overlaps[index].begin(), Overlaps[index].end(), pairs.begin(), pairs.end(),
                    [](const TBaseRecht& listed, const TBaseRecht& pair) {
                      return listed.Edges() == pair.Edges();
                    });
}

namespace {

// Bred rectangles keep each half side at least this long, so none degenerates into a line.
constexpr int MinHalfSide = 10;

}  // namespace

// Ceil(layout / 4 - 0.9) for a layout 4k + r lies between k - 0.9 and k - 0.15, so it is k.
// Worked out in floating point, it switched the rounding mode twice for every layout bred.
int Group(int layout) { return layout / 4; }

int HalfSideForArea(int squareArea, int otherHalfSide) {
  const int divisor = 4 * otherHalfSide;
  const int quotient = squareArea / divisor;
  const int twiceRemainder = 2 * (squareArea % divisor);
  const bool roundUp = twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0);
  return roundUp ? quotient + 1 : quotient;
}

TShapeLimits ShapeLimits(int fieldWidth, int fieldHeight) {
  return {static_cast<int>(Round(fieldWidth / 2.0L - 5)),
          static_cast<int>(Round(fieldHeight / 2.0L - 5))};
}

THalfSizes ShapeForArea(int halfWidth, int squareArea, const TShapeLimits& limits) {
  if (halfWidth < MinHalfSide) halfWidth = MinHalfSide;
  if (halfWidth > limits.MaxHalfWidth) halfWidth = limits.MaxHalfWidth;
  int halfHeight = HalfSideForArea(squareArea, halfWidth);
  // A width fixed by a height limit is deliberately not held to the width limits again.
  if (halfHeight < MinHalfSide) {
    halfHeight = MinHalfSide;
    halfWidth = HalfSideForArea(squareArea, halfHeight);
  }
  if (halfHeight > limits.MaxHalfHeight) {
    halfHeight = limits.MaxHalfHeight;
    halfWidth = HalfSideForArea(squareArea, halfHeight);
  }
  return {halfWidth, halfHeight};
}

namespace {

struct TBreedSettings {
  int MutationRate;  // percent
  int Shift;         // of the centre, per axis
  int SizeShift;     // of the half-width
  int Width;
  int Height;
  TShapeLimits Limits;
};

// A mutated copy of parent: moved by up to Shift on each axis (or, MutationRate times in a
// hundred, thrown anywhere), given a new width, and a height that keeps the area of a square
// of half side size. Draws exactly four numbers: the mutation test, x, y, the width.
TBaseRecht Offspring(const TBaseRecht& parent, const TBreedSettings& settings, int size) {
  int x = parent.CenterX();
  int y = parent.CenterY();
  const int squareArea = (2 * size) * (2 * size);
  if (Random(100) < settings.MutationRate) {
    x = Random(settings.Width);
    y = Random(settings.Height);
  } else {
    x += Random(2 * settings.Shift + 1) - settings.Shift;
    y += Random(2 * settings.Shift + 1) - settings.Shift;
  }

  const int wishedHalfWidth =
      Random(2 * settings.SizeShift + 1) + parent.HalfWidth() - settings.SizeShift;
  const auto [halfWidth, halfHeight] = ShapeForArea(wishedHalfWidth, squareArea, settings.Limits);

  if (x < halfWidth) x = halfWidth;
  if (x > settings.Width - halfWidth) x = settings.Width - halfWidth;
  if (y < halfHeight) y = halfHeight;
  if (y > settings.Height - halfHeight) y = settings.Height - halfHeight;

  TBaseRecht child;
  Place(child, x, y, halfWidth, halfHeight);
  return child;
}

}  // namespace

void TArrangement::Breed(const TLayoutScores& /*Sums*/, const TLayoutScores& Order) {
  std::array<int, ParentCount> Parents;
  std::copy_n(Order.begin(), ParentCount, Parents.begin());
  const int shift = Controls.VariationPosition();
  const int width = Controls.PictureWidth();
  const int height = Controls.PictureHeight();
  const TBreedSettings settings{
      Controls.MutatePosition(), shift, static_cast<int>(Round(shift / 1.0L)), width, height,
      ShapeLimits(width, height)};

  // Only parents are ever read, and they are never written. A child is written into the
  // layout kept aside from the last breeding and then swapped in, so that the layout it
  // replaces stays as it was scored, without a copy. A parent that falls in another parent's
  // group is still bred, for the sake of the sequence of random numbers, and its child is
  // dropped.
  for (int i = 0; i < LayoutCount; ++i) {
    const int parent = Parents[Group(i)];
    if (parent == i) continue;
    const bool keepChild = std::find(Parents.begin(), Parents.end(), i) == Parents.end();
    const TLayout& source = Layouts[parent];
    TLayout& children = FReplaced[i];
    children.resize(source.size());
    for (std::size_t j = 0; j < source.size(); ++j) {
      const TBaseRecht child = Offspring(source[j], settings, Controls.SizePosition());
      if (keepChild) {
        Place(children[j], child.CenterX(), child.CenterY(), child.HalfWidth(), child.HalfHeight());
      }
    }
    if (keepChild) std::swap(Layouts[i], children);
  }
}

TGeneration TArrangement::LastGeneration() const {
  // A generation is bred exactly when its best score is above StopScore. A parent is never
  // replaced; every other layout of a bred generation is.
  const bool bred = FLastSums[0] > StopScore;
  TGeneration generation;
  for (int k = 0; k < LayoutCount; ++k) {
    const int index = FLastOrder[k];
    const bool kept = k < ParentCount;
    const TLayout& layout = bred && !kept ? FReplaced[index] : Layouts[index];
    generation[k] = {&layout, FLastSums[k], kept};
  }
  return generation;
}

void TArrangement::RunGeneration() {
  TLayoutScores Sums{};
  TLayoutScores Order;
  std::iota(Order.begin(), Order.end(), 0);
  EmptyOverlaps();
  // Only the best layout's overlaps are ever shown, so only its overlaps are kept, and only
  // once its picture is looked at.
  ScoreLayouts(Sums);
  RankLayouts(Sums, Order, 0, LayoutCount - 1);
  FLastSums = Sums;
  FLastOrder = Order;
  FScored = true;
  DrawLayoutWhenRead(Order[0], Sums[0]);
  Controls.ShowScore(Sums[0]);
  if (Sums[0] <= StopScore) {
    Controls.ShowReady();
  } else {
    Breed(Sums, Order);
  }
}

void TArrangement::ClearAll() {
  EmptyLayouts();
  EmptyOverlaps();
  Controls.ShowScore(0);
  BlankPicture();
}

void TArrangement::CreateBuffer() {
  Buffer.SetWidth(Controls.PictureWidth());
  Buffer.SetHeight(Controls.PictureHeight());
  Buffer.Canvas.Brush.Color = PictureColors.Frame;
  Buffer.Canvas.Rectangle(0, 0, Buffer.Width(), Buffer.Height());
}

// The frame takes the pen the last drawing left: none to see before the first layout.
void TArrangement::BlankPicture() {
  FShown = -1;
  Buffer.Forgive();  // the layout it owes may be gone, and is painted over anyway
  Buffer.Canvas.Brush.Color = PictureColors.Frame;
  Buffer.Canvas.Rectangle(0, 0, Buffer.Width(), Buffer.Height());
  Controls.ShowPicture(Buffer);
}

const TLayout* TArrangement::ShownLayout() const { return FShown < 0 ? nullptr : &Layouts[FShown]; }

std::vector<TPictureShape> TArrangement::ShownShapes() const {
  if (FShown < 0) return {};
  const TPictureColors& colors = PictureColors;
  std::vector<TPictureShape> shapes{
      {{0, 0, Buffer.Width(), Buffer.Height()}, colors.Pen, colors.Frame}};
  const TLayout& layout = Layouts[FShown];
  TLayout overlaps;
  AppendSharedRects(layout, overlaps);
  for (const TBaseRecht& r : layout) shapes.push_back({r.Edges(), colors.Pen, colors.Rectangle});
  for (const TBaseRecht& r : overlaps) shapes.push_back({r.Edges(), colors.Pen, colors.Overlap});
  return shapes;
}
