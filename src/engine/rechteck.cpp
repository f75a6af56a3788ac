#include "engine/rechteck.h"

#include "engine/picture_colors.h"

void TBaseRecht::Draw(TCanvas& canvas) const {
  canvas.Pen.Width = 1;
  canvas.Pen.Color = PictureColors.Pen;
  canvas.Brush.Color = FColor;
  canvas.Rectangle(Left(), Top(), Right(), Bottom());
}
