#include "rechteck.h"

void TBaseRecht::Draw(TCanvas& canvas) const {
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clGreen;
  canvas.Brush.Color = FColor;
  canvas.Rectangle(Left(), Top(), Right(), Bottom());
}
