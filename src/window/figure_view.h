#pragma once

#include <QWidget>

#include "output/plot/figure.h"

// A plot of the plot layer, drawn as large as the widget allows at the figure's proportions
// and never larger than its own size; its sentence is what a screen reader hears of it.
class TFigureView : public QWidget {
 public:
  explicit TFigureView(QWidget* parent);

  void Show(TFigure figure, const QString& sentence);
  const TFigure& Figure() const { return FFigure; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TFigure FFigure;
};
