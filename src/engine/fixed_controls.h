#pragma once

#include "engine/arrangement.h"
#include "engine/canvas.h"
#include "engine/controls.h"

// Controls without a window, for the trace program, the benchmark and the tests: settings that
// stay as set (the sliders' declared positions unless changed), a picture bitmap, and the last
// score and status shown.
class TFixedControls : public TControls {
 public:
  explicit TFixedControls(int pictureWidth = FieldWidth, int pictureHeight = FieldHeight) {
    Picture.SetWidth(pictureWidth);
    Picture.SetHeight(pictureHeight);
  }

  int NumbersPosition() const override { return Numbers; }
  int SizePosition() const override { return Size; }
  int MutatePosition() const override { return Mutate; }
  int VariationPosition() const override { return Variation; }
  int PictureWidth() const override { return Picture.Width(); }
  int PictureHeight() const override { return Picture.Height(); }

  void ShowPicture(const TBitmap& buffer) override { Picture.Canvas.Draw(0, 0, buffer); }
  void ShowScore(int score) override { Score = score; }
  void ShowReady() override { Ready = true; }

  int Numbers = 15;
  int Size = 61;
  int Mutate = 1;
  int Variation = 1;
  TBitmap Picture;
  int Score = 0;
  bool Ready = true;  // the status shown: "Programm bereit" until a run starts
};

// As the window does it: the picture is taken from the buffer only when somebody looks at it,
// so a generation paints nothing. For the trace program and the benchmark.
class TUnwatchedControls : public TFixedControls {
 public:
  void ShowPicture(const TBitmap& /*buffer*/) override {}
};
