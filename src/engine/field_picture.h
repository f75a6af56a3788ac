#pragma once

#include <vector>

#include "engine/canvas.h"
#include "engine/generation_picture.h"
#include "engine/layout_painter.h"
#include "engine/picture_colors.h"
#include "engine/population.h"

// The field picture of a population: the best layout of the generation last scored (squares
// red, overlaps blue, outlines green, in a green frame), or, once asked, the whole generation,
// or blank. Every drawing goes into an off-screen bitmap, which whoever shows it copies whole.
//
// A run shows far fewer pictures than it runs generations, so a generation's picture is owed
// rather than painted (TBitmap::Owe), and paid only when somebody reads its pixels:
//   owed:     by ShowGeneration, for the best layout and, while the whole generation is shown,
//             for that too; by ShowWholeGeneration, for the whole generation. The layouts it
//             shows stay as they were scored until the next generation is scored, which owes a
//             new picture in place of the old.
//   forgiven: by BlankPicture, which covers every pixel, and whose layouts may be gone; the
//             whole generation's, once it is no longer shown.
// Pen and brush are set at once, as the painting would leave them, so that what is drawn later
// (the frame of a blank picture takes the pen last left) is the same whether anyone looked.
class TFieldPicture {
 public:
  // population must outlive the picture.
  explicit TFieldPicture(TPopulation& population) : Population(population) {}

  // Makes Buffer width by height, all black, drawn with the canvas's first pen.
  void CreateBuffer(int width, int height);

  // Draws layout index with its overlaps into canvas, the buffer's or another of its size, at
  // once; the picture shows that layout.
  void DrawLayout(TCanvas& canvas, int index);
  // Owes the picture of the generation step scored: its best layout, or the whole generation.
  void ShowGeneration(const TGenerationStep& step);
  // Fills the buffer black, framed with the canvas's current pen; shows no layout.
  void BlankPicture();

  // The picture shows the best layout of the generation last scored, or, once asked, the whole
  // generation; the population must have scored one for the whole to be shown.
  void ShowWholeGeneration(bool on);
  bool ShowsWholeGeneration() const { return FWhole && Population.HasScoredGeneration(); }
  // The picture as shown: the best layout's, the whole generation's, or blank.
  const TBitmap& Shown() const { return ShowsWholeGeneration() ? FGenerationPicture : Buffer; }

  // The layout the picture shows, or null while it shows none (before the first generation of
  // a run, and after blanking). It stays as it is until the next generation is shown.
  const TLayout* ShownLayout() const;
  // The best layout's picture as the shapes it is painted from in their order: the frame, the
  // squares, their overlaps. Empty while it shows no layout.
  std::vector<TPictureShape> ShownShapes() const;

  TBitmap Buffer;  // the best layout's picture

 private:
  void DrawLayoutWhenRead(int index, int score);
  void OweWholeGeneration();
  void PaintLayout(TCanvas& canvas, int index, bool overlapsArePairs);

  TPopulation& Population;
  int FShown = -1;  // the index of the layout the picture shows, or -1
  TLayoutPainter FPainter;
  bool FWhole = false;
  TBitmap FGenerationPicture;
  TGenerationPainter FGenerationPainter;
};
