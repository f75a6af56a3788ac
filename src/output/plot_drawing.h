#pragma once

#include <string>

#include "output/course_plot.h"
#include "output/file_notes.h"

class QPainter;

// The courses' plot drawn: painted on a black background in the font the window uses, on the
// screen or into a PNG, or written as SVG with the same lines and texts.

void PaintFigure(QPainter& painter, const TCourseFigure& figure);
std::string FigurePng(const TCourseFigure& figure, const TFileNotes& notes = {});
std::string FigureSvg(const TCourseFigure& figure, const TFileNotes& notes = {});
