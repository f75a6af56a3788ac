#pragma once

#include <QString>

class QLabel;
class QScrollBar;
#include "engine/field_picture.h"
#include "engine/search.h"

// What a screen reader is told, in words, of the window's labels, sliders and picture.

// A number as a screen reader is to read it, by the rule of the user's own locale: "20.890" to
// a German voice, "20,890" to an English one, which would read the first as a decimal, and
// "20890" without a locale.
QString SpokenNumber(long long number);
// A count and its noun, one or many: "1 Rechteck", "17 Rechtecke".
QString SpokenCount(long long count, const char* one, const char* many);

// A text as it is to be heard: abbreviations in words, no dots for "and so on", no colon:
// "Rechteckfläche ges.:" is "Rechteckfläche gesamt", "Optimierung läuft ..." is
// "Optimierung läuft", "Bild speichern unter …" is "Bild speichern unter".
QString InWords(QString text);
// A caption's words as they are to be heard: "Rechteckfläche gesamt".
QString WordsOf(const QLabel* caption);
// A caption and the value beside it, as one phrase: "Rechteckfläche gesamt 223260".
QString Spoken(const QLabel* caption, const QLabel* value);
// A slider's range: "1 bis 100".
QString RangeOf(const QScrollBar* bar);
// The whole generation the picture shows: its number, its best and worst score, and the four
// that are kept; what breeding did is in its table (picture_table.h).
QString GenerationInWords(const TGeneration& generation, long long number);
// What the picture shows: "Leeres Feld" while it shows no layout, else "15 Quadrate, 4
// Überlagerungen, Fläche 96" (the overlaps' summed area, the score).
QString LayoutInWords(const TFieldPicture& picture, int score);
// What the search's picture shows: the whole generation or the best layout, as above.
QString PictureInWords(const TSearch& search);
// A file saved, as heard: "Gespeichert: lurdan.png".
QString SavedInWords(const QString& name);
