#pragma once

#include <QFont>
#include <QFontDatabase>

// The program's fonts, in the window and in the pictures it writes: Tahoma, as the desktop the
// program was made for sets its texts.

// Tahoma of the given height in pixels, whatever the screen's dpi.
inline QFont TahomaOfHeight(int pixels) {
  QFont font("Tahoma");
  font.setPixelSize(pixels);
  return font;
}

// Tahoma Bold as the desktop draws it at small sizes. Qt draws smoothed text from a font's
// outlines, and those of the free Tahoma Bold are hardly heavier than the plain face's at 11
// pixels; its hand-drawn bitmaps for 9 to 16 pixels, with two-pixel strokes, are drawn only
// where text is not smoothed, and spaced by their own widths only with full hinting.
inline QFont BoldTahomaOfHeight(int pixels) {
  QFont font = TahomaOfHeight(pixels);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Debian's fonts-wine ships a free Tahoma where fontconfig does not look. Without it Qt
// quietly falls back to a similar sans-serif font, and texts size themselves to that one.
inline void AddTahoma() {
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    QFontDatabase::addApplicationFont(file);
  }
}
