#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "controls.h"
#include "engine.h"
#include "platform/button.h"
#include "platform/frame_pacer.h"
#include "platform/idle.h"
#include "platform/image.h"
#include "platform/scrollbar.h"

// The main window: the field picture on the left, the commands, sliders and labels on the
// right. It owns the search (its TArrangement part), feeds it the sliders' positions and shows
// its results, and runs a generation whenever the application is otherwise idle.
class TForm1 : public QWidget, private TControls, public TArrangement {
 public:
  TForm1();

  void FormCreate();
  void Button_createRechtClick();
  void Button_deleteClick();
  void ScrollBar_NumbersChange();
  void ScrollBar_SizeChange();
  void ScrollBar_MutateChange();
  void ScrollBar_VariantionChange();
  void ApplicationEvents1Idle(QObject* Sender, bool& Done);

  TImage* ImagePaint;
  QLabel* Label1;
  QLabel* Label_Numbers;
  QLabel* Label_area;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label_Mutate;
  QLabel* Label_Ready;
  QLabel* Label4;
  QLabel* Label_Variation;
  QLabel* Label5;
  QLabel* Label_Size;
  QLabel* Label6;
  QLabel* Label_gesArea;
  QLabel* Label8;
  QLabel* Label_gesRecht;
  TButton* Button_createRecht;
  TButton* Button_delete;
  TScrollBar* ScrollBar_Numbers;
  TScrollBar* ScrollBar_Mutate;
  TScrollBar* ScrollBar_Variantion;
  TScrollBar* ScrollBar_Size;
  TApplicationEvents* ApplicationEvents1;

 private:
  // What the search reads from and shows on the window.
  int NumbersPosition() const override { return ScrollBar_Numbers->Position(); }
  int SizePosition() const override { return ScrollBar_Size->Position(); }
  int MutatePosition() const override { return ScrollBar_Mutate->Position(); }
  int VariationPosition() const override { return ScrollBar_Variantion->Position(); }
  int PictureWidth() const override { return ImagePaint->width(); }
  int PictureHeight() const override { return ImagePaint->height(); }
  void ShowPicture(const TBitmap& buffer) override { ImagePaint->Draw(buffer); }
  void ShowScore(int score) override;
  void ShowReady() override;

  QLabel* MakeLabel(const char* text, int left, int top);
  static void NameAfter(QLabel* label, QWidget* control);
  void SetStatus(const char* text, const QColor& color);
  void ShowTotalSquareArea();

  // The score changes with every generation, far more often than a display shows it.
  std::unique_ptr<TFramePacer> ScorePacer;
};
