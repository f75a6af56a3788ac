#include "engine/least_overlap.h"

#include <algorithm>

#include "engine/population.h"

// Every rectangle of a run lies in the field: a seeded square's centre keeps it inside, and a
// bred one's centre is clamped to keep it inside (its half sides stay below half the field's, as
// the shape limits hold them, or, where a height limit fixes the width, the width that follows
// from the area is smaller still). So the union U of a layout's rectangles has at most the
// field's area F. By inclusion and exclusion, cut after the pairs (Bonferroni's inequality),
//   |U| >= sum of the areas - sum over pairs of the areas they share,
// so the score, the sum over pairs, is at least sum of the areas - |U| >= n * a_min - F, where
// a_min is the least area any one rectangle can have.
//
// A seeded square has area (2s)^2. A bred rectangle takes a half width w, held to [10, maxW]
// whatever width it wished for, and the half height h = round(A / (4w)) that keeps the area
// A = (2s)^2; where h falls below 10 or above maxH it is held there and w follows from h
// instead. Its area 4wh is not always A, as rounding moves h (or w) by up to half a pixel. Every
// half width in [10, maxW] can be the one held, so a_min is the least of A and the area of each.
long long LeastRectangleArea(int size, int fieldWidth, int fieldHeight) {
  const int squareArea = (2 * size) * (2 * size);
  const TShapeLimits limits = ShapeLimits(fieldWidth, fieldHeight);
  long long least = squareArea;
  for (int wished = 0; wished <= limits.MaxHalfWidth; ++wished) {
    const THalfSizes shape = ShapeForArea(wished, squareArea, limits);
    least = std::min(least, 4LL * shape.HalfWidth * shape.HalfHeight);
  }
  return least;
}

long long LeastOverlapSum(int count, int size, int fieldWidth, int fieldHeight) {
  const long long bound = count * LeastRectangleArea(size, fieldWidth, fieldHeight) -
                          static_cast<long long>(fieldWidth) * fieldHeight;
  return std::max(bound, 0LL);
}
