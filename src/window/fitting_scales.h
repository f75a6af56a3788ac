#pragma once

#include <QSize>
#include <QString>
#include <vector>

// The scale each screen gives the window, chosen before the window is made: as Qt has it from
// the screen's dpi where the window fits the screen's free area at that scale, else the largest
// whole number at which it fits. A pure function of what Qt reports, so that a table can test it.

// One screen as Qt reports it at its start.
struct TScreenRoom {
  QSize FreeArea;  // the screen less panels and docks, in device pixels
  double Scale;    // the scale Qt gave it (its device pixel ratio)
};

struct TScaleQuestion {
  QSize Window;  // the window's client area at scale 1
  QSize Frame;   // what the window manager adds around it, in device pixels: it does not scale
  std::vector<TScreenRoom> Screens;  // in Qt's order
  QString UserFactors;               // QT_SCREEN_SCALE_FACTORS as the user set it, or empty
  QString GlobalFactor;              // QT_SCALE_FACTOR as the user set it, or empty
};

// Whether Qt takes factors from this QT_SCREEN_SCALE_FACTORS: a list split by ';', each entry a
// factor or name=factor. Qt drops an entry that is no number above zero, and a list left empty
// is as if it were not set: the screens then scale by their dpi.
bool QtTakesScreenFactors(const QString& factors);

// QT_SCREEN_SCALE_FACTORS to start Qt again with, every screen's scale in Qt's order; empty
// where the window fits every screen as it is, or where the user chose factors Qt takes.
QString FittingScales(const TScaleQuestion& question);
