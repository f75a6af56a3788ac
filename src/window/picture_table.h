#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "engine/course.h"
#include "engine/population.h"

class TSearch;

// What the picture shows, as a table a screen reader walks cell by cell: a sentence that sums it
// up, and a row for each thing it shows, under its column's header.
struct TPictureTable {
  QString Title;     // what the table is of: "Feld" or "Ganze Generation 412"
  QString Sentence;  // the table summed up, read before it
  QStringList Headers;
  std::vector<QStringList> Rows;
};

// The field's overlaps, a row a pair of squares that overlap (the squares, numbered from 1 in
// the layout's order, the area and where in the field it lies), the largest first; the sentence
// names the largest and the squares without any.
TPictureTable LayoutTable(const TLayout& layout);
// The whole generation, a row a layout by its place: its score, the place of the layout it was
// bred from (or that it was kept), and how many of its squares breeding threw to a random place
// and how many it nudged, by at most variation pixels, from where the parent has them.
TPictureTable GenerationTable(const TGeneration& generation, long long number, int variation);
// The history's courses: a row a decade of generations (1, 10, 100, …, and the last generation
// of any run), a column a run as the legend lists them, the newest first, each cell the run's
// best score by then ("" where it had not run so far, or "beendet" where it had ended before);
// the sentence tells the shape of the run shown: by when it made 90 % of its improvement, and
// its longest stretch without one.
TPictureTable CourseTable(const THistory& history, const TCourse* shown);
// What the search's picture shows now, as one of those; a table without rows while it shows
// no layout.
TPictureTable PictureTable(const TSearch& search);
