#pragma once

#include "engine/canvas.h"
#include "engine/rect.h"

// The picture's colours, for everything that draws it: shape by shape on the canvas, the
// painter that writes each pixel once, and the canvas's pen and brush that either leaves behind.
struct TPictureColors {
  TColor Pen;        // the frame's line and every square's outline
  TColor Frame;      // the field inside the frame
  TColor Rectangle;  // a square
  TColor Overlap;    // where two squares overlap
};

inline constexpr TPictureColors PictureColors{clGreen, clBlack, clRed, clBlue};

// One shape of a picture as the canvas draws it: the outermost pixels of Edges in Pen, the
// inside in Brush.
struct TPictureShape {
  TRect Edges;
  TColor Pen;
  TColor Brush;
};
