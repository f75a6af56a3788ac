#pragma once

#include <QRegularExpression>
#include <string>

#include "window/main_window.h"

// What must hold in the window between any two events, whatever the user did before. Returns
// an empty string when all holds, else what broke. `lastScore` carries the shown score from one
// check to the next within a run; a click on either button starts it afresh (pass -1).
inline std::string BrokenInvariant(const TForm1& form, int& lastScore) {
  const auto positionShown = [](const QLabel* label, const TScrollBar* bar) {
    return label->text() == QString::number(bar->Position());
  };
  if (!positionShown(form.Label_Numbers, form.ScrollBar_Numbers)) return "Label_Numbers";
  if (!positionShown(form.Label_Size, form.ScrollBar_Size)) return "Label_Size";
  if (!positionShown(form.Label_Mutate, form.ScrollBar_Mutate)) return "Label_Mutate";
  if (!positionShown(form.Label_Variation, form.ScrollBar_Variantion)) return "Label_Variation";
  const long long side = 2LL * form.ScrollBar_Size->Position();
  if (form.Label_gesRecht->text() !=
      QString::number(side * side * form.ScrollBar_Numbers->Position())) {
    return "Label_gesRecht shows " + form.Label_gesRecht->text().toStdString();
  }
  if (form.Label_gesArea->text() != QString::number(FieldWidth * FieldHeight)) {
    return "Label_gesArea";
  }

  const std::size_t count = form.Search().Population().Layout(0).size();
  for (int i = 0; i < LayoutCount; ++i) {
    if (form.Search().Population().Layout(i).size() != count)
      return "layout " + std::to_string(i) + " count";
    for (const TBaseRecht& r : form.Search().Population().Layout(i)) {
      if (r.Left() != r.CenterX() - r.HalfWidth() || r.Right() != r.CenterX() + r.HalfWidth() ||
          r.Top() != r.CenterY() - r.HalfHeight() || r.Bottom() != r.CenterY() + r.HalfHeight()) {
        return "layout " + std::to_string(i) + ": edges off the centre";
      }
      if (r.Left() < 0 || r.Top() < 0 || r.Right() > FieldWidth || r.Bottom() > FieldHeight) {
        return "layout " + std::to_string(i) + ": rectangle outside the field";
      }
    }
  }

  static const QRegularExpression decimal("^(0|[1-9][0-9]*)$");
  const QString caption = form.Label_area->text();
  if (!decimal.match(caption).hasMatch()) return "score caption '" + caption.toStdString() + "'";
  const int score = caption.toInt();
  if (lastScore >= 0 && score > lastScore) {
    return "score rose from " + std::to_string(lastScore) + " to " + std::to_string(score);
  }
  lastScore = score;

  const bool running = score > ProgramStopScore;
  const QColor status = form.Label_Ready->palette().color(QPalette::WindowText);
  if (running) {
    if (form.Label_Ready->text() != "Optimierung läuft ..." || status != QColor(Qt::red)) {
      return "a run goes on, but the status shows " + form.Label_Ready->text().toStdString();
    }
    if (!form.ApplicationEvents1->Awake()) return "a run goes on, but the idle loop sleeps";
  } else if (form.Label_Ready->text() != "Programm bereit" || status != QColor(Qt::white)) {
    return "no run goes on, but the status shows " + form.Label_Ready->text().toStdString();
  }
  return {};
}
