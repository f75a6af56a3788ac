#pragma once

// The least score any layout of a run can have, from the run's settings alone: where it is
// above the run's stop score, it can never end by itself.

// The least area a rectangle of a run with squares of half side `size` can have: a seeded
// square's, (2 size)^2, or a bred rectangle's, which reshaping may leave a little smaller.
long long LeastRectangleArea(int size, int fieldWidth, int fieldHeight);

// A lower bound on the summed pairwise overlaps of any layout of count such rectangles in the
// field: count times the least area, less the field's area; never below 0.
long long LeastOverlapSum(int count, int size, int fieldWidth, int fieldHeight);
