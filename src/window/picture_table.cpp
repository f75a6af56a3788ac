#include "window/picture_table.h"

#include <algorithm>
#include <cstdlib>

#include "engine/search.h"
#include "window/spoken_words.h"

namespace {

// Where a point of the field lies, by thirds: "oben links", "Mitte", "unten rechts".
QString PlaceInField(int x, int y) {
  const char* row = y < FieldHeight / 3 ? "oben" : y < 2 * FieldHeight / 3 ? "Mitte" : "unten";
  const char* column = x < FieldWidth / 3 ? "links" : x < 2 * FieldWidth / 3 ? "Mitte" : "rechts";
  if (QString(row) == "Mitte")
    return QString(column) == "Mitte" ? "Mitte" : QString("Mitte ") + column;
  return QString(row) + " " + column;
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
