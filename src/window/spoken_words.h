#pragma once

#include <QString>

class QLabel;
class QScrollBar;
#include "engine/arrangement.h"

// What a screen reader is told, in words, of the window's labels, sliders and picture.

// A caption's words, without the colon and the spaces: "Rechteckfläche ges.".
QString WordsOf(const QLabel* caption);
// A caption and the value beside it, as one phrase: "Rechteckfläche ges. 223260".
QString Spoken(const QLabel* caption, const QLabel* value);
// A slider's range: "1 bis 100".
QString RangeOf(const QScrollBar* bar);
// The whole generation the picture shows: its number, its best and worst score, and the four
// that are kept.
QString GenerationInWords(const TGeneration& generation, long long number);
// What the picture shows: "15 Quadrate, 4 Überlagerungen, Fläche 96" (the overlaps' summed
// area, the score); empty while it shows no layout.
QString LayoutInWords(const TArrangement& arrangement, int score);
