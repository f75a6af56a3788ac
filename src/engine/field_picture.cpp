#include "engine/field_picture.h"

void TFieldPicture::CreateBuffer(int width, int height) {
  Buffer.SetWidth(width);
  Buffer.SetHeight(height);
  Buffer.Canvas.Brush.Color = PictureColors.Frame;
  Buffer.Canvas.Rectangle(0, 0, Buffer.Width(), Buffer.Height());
  FGenerationPicture.SetWidth(width);
  FGenerationPicture.SetHeight(height);
}

void TFieldPicture::DrawLayout(TCanvas& canvas, int index) {
  FShown = index;
  PaintLayout(canvas, index, &canvas == &Buffer.Canvas && Population.OverlapsArePairsOf(index));
  if (FWhole) OweWholeGeneration();
}

void TFieldPicture::ShowGeneration(const TGenerationStep& step) {
  DrawLayoutWhenRead(step.Order[0], step.Best());
  if (FWhole) OweWholeGeneration();
}

void TFieldPicture::DrawLayoutWhenRead(int index, int score) {
  // An overlap is drawn last if there is any, and there is one exactly when the score is above
  // zero.
  FShown = index;
  TCanvas& canvas = Buffer.Canvas;
  canvas.Pen.Color = PictureColors.Pen;
  canvas.Brush.Color = PictureColors.Frame;
  if (!Population.Layout(index).empty()) {
    canvas.Pen.Width = 1;
    canvas.Brush.Color = score > 0 ? PictureColors.Overlap : PictureColors.Rectangle;
  }
  Buffer.Owe([this, index] {
    Population.EmptyOverlaps();
    Population.FindOverlapsOf(index);
    PaintLayout(Buffer.Canvas, index, true);
  });
}

void TFieldPicture::PaintLayout(TCanvas& canvas, int index, bool overlapsArePairs) {
  canvas.Brush.Color = PictureColors.Frame;
  canvas.Pen.Color = PictureColors.Pen;
  Population.SetColors(index, PictureColors.Rectangle, PictureColors.Overlap);
  const TLayout& layout = Population.Layout(index);
  const TLayout& overlaps = Population.Overlaps(index);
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

// The frame takes the pen the last drawing left: none to see before the first layout.
void TFieldPicture::BlankPicture() {
  FShown = -1;
  Buffer.Forgive();  // the layout it owes may be gone, and is painted over anyway
  FGenerationPicture.Forgive();
  Buffer.Canvas.Brush.Color = PictureColors.Frame;
  Buffer.Canvas.Rectangle(0, 0, Buffer.Width(), Buffer.Height());
}

void TFieldPicture::ShowWholeGeneration(bool on) {
  FWhole = on;
  if (FWhole) {
    OweWholeGeneration();
  } else {
    FGenerationPicture.Forgive();  // what it would show may be gone; it is not shown
  }
}

void TFieldPicture::OweWholeGeneration() {
  if (!ShowsWholeGeneration()) return;
  FGenerationPicture.Owe(
      [this] { FGenerationPainter.Paint(Population.LastGeneration(), FGenerationPicture); });
}

const TLayout* TFieldPicture::ShownLayout() const {
  return FShown < 0 ? nullptr : &Population.Layout(FShown);
}

std::vector<TPictureShape> TFieldPicture::ShownShapes() const {
  if (FShown < 0) return {};
  const TPictureColors& colors = PictureColors;
  std::vector<TPictureShape> shapes{
      {{0, 0, Buffer.Width(), Buffer.Height()}, colors.Pen, colors.Frame}};
  const TLayout& layout = Population.Layout(FShown);
  TLayout overlaps;
  AppendSharedRects(layout, overlaps);
  for (const TBaseRecht& r : layout) shapes.push_back({r.Edges(), colors.Pen, colors.Rectangle});
  for (const TBaseRecht& r : overlaps) shapes.push_back({r.Edges(), colors.Pen, colors.Overlap});
  return shapes;
}
