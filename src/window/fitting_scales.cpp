/*
 * Lowers the scale of each screen whose free area cannot hold the window and its frame, and joins
 * the factors with semicolons; empty if the user's own factors count or no scale changes.
 */
#include "window/fitting_scales.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

bool QtTakesScreenFactors(const QString& factors) {
  const QStringList entries = factors.split(';');
  return std::any_of(entries.begin(), entries.end(), [](const QString& entry) {
    bool number = false;
    // Without "=", lastIndexOf gives -1 and the whole entry is read as the number.
    const double factor = entry.mid(entry.lastIndexOf('=') + 1).toDouble(&number);
    return number && factor > 0;
  });
}

QString FittingScales(const TScaleQuestion& question) {
  if (QtTakesScreenFactors(question.UserFactors)) return {};
  const auto fits = [&](const QSize& room, double scale) {
    // Only the window grows with the scale; the frame is added as it is.
    return question.Window.width() * scale + question.Frame.width() <= room.width() &&
           question.Window.height() * scale + question.Frame.height() <= room.height();
  };
  // Qt multiplies every screen's factor by the global one; the factors given back are divided
  // by it, so that the product is the scale wanted.
  bool number = false;
  const double global = question.GlobalFactor.toDouble(&number);
  const double perScreen = number && global > 0 ? global : 1.0;
  QStringList scales;
  bool changed = false;
  for (const TScreenRoom& screen : question.Screens) {
    double fitting = screen.Scale;
    if (!fits(screen.FreeArea, fitting)) {
      // Goes to the next lower whole scale, 2.5 to 2 or 3 to 2, and stops at 1 even if that does
      // not fit.
      fitting = std::max(1.0, std::ceil(fitting) - 1);
      while (fitting > 1 && !fits(screen.FreeArea, fitting)) --fitting;
    }
    changed = changed || fitting != screen.Scale;
    scales << QString::number(fitting / perScreen);
  }
  return changed ? scales.join(';') : QString();
}
