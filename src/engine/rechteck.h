#pragma once

#include "engine/canvas.h"
#include "engine/rect.h"

// One rectangle: a member of a layout, or the overlap of two members of the same layout.
// All fields are field pixels and start at zero. A layout rectangle keeps
//   Left = CenterX - HalfWidth, Right = CenterX + HalfWidth,
//   Top = CenterY - HalfHeight, Bottom = CenterY + HalfHeight,
// but the writers keep that, not the record: every setter is a plain store. An overlap
// rectangle has only its four edges set.
class TBaseRecht {
 public:
  TBaseRecht() = default;
  // An overlap rectangle: only the edges set.
  explicit TBaseRecht(const TRect& edges) : FEdges(edges) {}

  int Left() const { return FEdges.Left; }
  int Top() const { return FEdges.Top; }
  int Right() const { return FEdges.Right; }
  int Bottom() const { return FEdges.Bottom; }
  int HalfWidth() const { return FHalfWidth; }
  int HalfHeight() const { return FHalfHeight; }
  int CenterX() const { return FCenterX; }
  int CenterY() const { return FCenterY; }
  TColor Color() const { return FColor; }

  // The four edges as one rectangle, handed out without copying.
  const TRect& Edges() const { return FEdges; }

  void SetLeft(int value) { FEdges.Left = value; }
  void SetTop(int value) { FEdges.Top = value; }
  void SetRight(int value) { FEdges.Right = value; }
  void SetBottom(int value) { FEdges.Bottom = value; }
  void SetHalfWidth(int value) { FHalfWidth = value; }
  void SetHalfHeight(int value) { FHalfHeight = value; }
  void SetCenterX(int value) { FCenterX = value; }
  void SetCenterY(int value) { FCenterY = value; }
  void SetColor(TColor value) { FColor = value; }

  // Fills the rectangle with Color, outlined one pixel wide in the picture's pen colour (green).
  // Leaves the canvas's pen green and its brush at Color.
  void Draw(TCanvas& canvas) const;

 private:
  TRect FEdges;
  int FHalfWidth = 0;
  int FHalfHeight = 0;
  int FCenterX = 0;
  int FCenterY = 0;
  TColor FColor = 0;  // only meaningful while drawing: the drawing code sets it first
};
