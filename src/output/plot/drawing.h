#pragma once

#include <string>

#include "output/file_notes.h"
#include "output/plot/figure.h"

class QPainter;

// A plot drawn: painted on a black background in the font the window uses, on the
// screen or into a PNG, or written as SVG with the same lines and texts.

void PaintFigure(QPainter& painter, const TFigure& figure);
// scale draws it that many times as large, each line and letter grown by whole pixels.
std::string FigurePng(const TFigure& figure, const TFileNotes& notes = {}, int scale = 1);
std::string FigureSvg(const TFigure& figure, const TFileNotes& notes = {});
