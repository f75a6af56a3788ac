#include "window/picture_table.h"

#include <algorithm>
#include <cstdlib>

#include "engine/search.h"
#include "output/course_plot.h"
#include "window/spoken_words.h"

namespace {

// Where a point of the field lies, by thirds: "oben links", "Mitte", "unten rechts".
QString PlaceInField(int x, int y) {
  const QString row = y < FieldHeight / 3 ? "oben" : y < 2 * FieldHeight / 3 ? "Mitte" : "unten";
  const QString column = x < FieldWidth / 3 ? "links" : x < 2 * FieldWidth / 3 ? "Mitte" : "rechts";
  return row == column ? row : row + " " + column;  // the middle once
}

struct TOverlap {
  int A, B;  // the squares' numbers, from 1
  long long Area;
  QString Place;
};

}  // namespace

TPictureTable LayoutTable(const TLayout& layout) {
  std::vector<TOverlap> overlaps;
  std::vector<bool> overlapping(layout.size(), false);
  for (std::size_t a = 0; a < layout.size(); ++a) {
    for (std::size_t b = a + 1; b < layout.size(); ++b) {
      TRect shared;
      if (!IntersectRect(shared, layout[a].Edges(), layout[b].Edges())) continue;
      overlapping[a] = overlapping[b] = true;
      const long long area =
          static_cast<long long>(shared.Right - shared.Left) * (shared.Bottom - shared.Top);
      overlaps.push_back(
          {static_cast<int>(a) + 1, static_cast<int>(b) + 1, area,
           PlaceInField((shared.Left + shared.Right) / 2, (shared.Top + shared.Bottom) / 2)});
    }
  }
  // The largest first; of equal ones, the pair met first.
  std::stable_sort(overlaps.begin(), overlaps.end(),
                   [](const TOverlap& x, const TOverlap& y) { return x.Area > y.Area; });
  TPictureTable table{"Feld", {}, {"Quadrat", "mit Quadrat", "Fläche", "Lage"}, {}};
  for (const TOverlap& o : overlaps) {
    table.Rows.push_back(
        {QString::number(o.A), QString::number(o.B), SpokenNumber(o.Area), o.Place});
  }
  const auto alone = std::count(overlapping.begin(), overlapping.end(), false);
  table.Sentence =
      overlaps.empty()
          ? QString("Keine Überlagerung")
          : QString("%1; größte Überlagerung %2 zwischen %3 und %4, %5")
                .arg(SpokenCount(static_cast<long long>(overlaps.size()), "Überlagerung",
                                 "Überlagerungen"),
                     SpokenNumber(overlaps.front().Area), QString::number(overlaps.front().A),
                     QString::number(overlaps.front().B), overlaps.front().Place);
  table.Sentence += "; " + SpokenCount(alone, "Quadrat", "Quadrate") + " ohne Überlagerung";
  return table;
}

TPictureTable GenerationTable(const TGeneration& generation, long long number, int variation) {
  TPictureTable table{"Ganze Generation " + SpokenNumber(number),
                      {},
                      {"Platz", "Fläche", "Herkunft", "geworfen", "geschoben"},
                      {}};
  int bred = 0;
  for (int rank = 0; rank < LayoutCount; ++rank) {
    const TRankedLayout& ranked = generation[rank];
    QStringList row{QString::number(rank + 1), SpokenNumber(ranked.Score)};
    if (ranked.Parent < 0) {
      row << "gesät"
          << ""
          << "";
    } else if (ranked.IsParent(rank)) {
      row << "behalten"
          << ""
          << "";
    } else {
      ++bred;
      // A square thrown lands anywhere; a nudged one stays within the shift of its place.
      const TLayout& child = *ranked.Layout;
      const TLayout& parent = *generation[ranked.Parent].Layout;
      int thrown = 0, nudged = 0;
      for (std::size_t i = 0; i < child.size() && i < parent.size(); ++i) {
        if (child[i].Edges() == parent[i].Edges()) continue;
        const bool near = std::abs(child[i].CenterX() - parent[i].CenterX()) <= variation &&
                          std::abs(child[i].CenterY() - parent[i].CenterY()) <= variation;
        (near ? nudged : thrown) += 1;
      }
      row << QString("von Platz %1").arg(ranked.Parent + 1) << QString::number(thrown)
          << QString::number(nudged);
    }
    table.Rows.push_back(row);
  }
  table.Sentence = QString(
                       "%1 Anordnungen, die beste mit Fläche %2, die schlechteste mit Fläche "
                       "%3; %4 gezüchtet")
                       .arg(generation.size())
                       .arg(SpokenNumber(generation.front().Score),
                            SpokenNumber(generation.back().Score), QString::number(bred));
  return table;
}

TPictureTable PictureTable(const TSearch& search) {
  if (!search.ShowsLayout()) return {"Feld", "Leeres Feld", {}, {}};
  if (search.ShowsWholeGeneration()) {
    return GenerationTable(search.Population().LastGeneration(), search.Generation(),
                           search.History().Current() != nullptr
                               ? search.History().Current()->ReadSettings().Variation
                               : 0);
  }
  return LayoutTable(*search.FieldPicture().ShownLayout());
}

namespace {

// The shape of a course in words: by when it made 90 % of its improvement, and its longest
// stretch without one.
QString ShapeInWords(const TCourse& course) {
  const auto& improvements = course.Improvements();
  const long long first = improvements.front().Score;
  const long long gain = first - course.BestScore();
  if (gain == 0) return "keine Verbesserung";
  const auto ninety = std::find_if(improvements.begin(), improvements.end(), [&](const auto& i) {
    return 10 * (first - i.Score) >= 9 * gain;
  });
  long long from = improvements.front().Generation, to = from;
  for (std::size_t k = 0; k < improvements.size(); ++k) {
    const long long start = improvements[k].Generation;
    const long long end =
        k + 1 < improvements.size() ? improvements[k + 1].Generation : course.LastGeneration();
    if (end - start > to - from) from = start, to = end;
  }
  return QString(
             "90 % der Verbesserung bis Generation %1; längste Zeit ohne Verbesserung %2 bis %3")
      .arg(SpokenNumber(ninety->Generation), SpokenNumber(from), SpokenNumber(to));
}

}  // namespace

TPictureTable CourseTable(const THistory& history, const TCourse* shown) {
  TPictureTable table{"Verlauf", {}, {"Generation"}, {}};
  const std::vector<const TCourse*> runs = LegendRuns(history);
  long long last = 1;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    table.Headers << QString("Lauf %1").arg(k + 1);
    last = std::max(last, runs[k]->LastGeneration());
  }
  std::vector<long long> generations;
  for (long long g = 1; g < last; g *= 10) generations.push_back(g);
  generations.push_back(last);
  for (const long long g : generations) {
    QStringList row{SpokenNumber(g)};
    for (const TCourse* run : runs) {
      const bool ended = run->BestScore() <= run->StopScore();
      row << (g <= run->LastGeneration() ? SpokenNumber(BestScoreBy(run->Improvements(), g))
              : ended                    ? QString("beendet")
                                         : QString());
    }
    table.Rows.push_back(row);
  }
  if (shown == nullptr || shown->Improvements().empty()) {
    table.Sentence = "Noch kein Lauf";
  } else {
    const auto place = std::find(runs.begin(), runs.end(), shown) - runs.begin();
    table.Sentence = QString("Lauf %1: ").arg(place + 1) + ShapeInWords(*shown);
  }
  return table;
}
