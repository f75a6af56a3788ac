#pragma once

#include <cmath>
#include <cstdint>

// Round: to the nearest integer, a tie to the even neighbour (Round(30.5) = 30, Round(31.5) = 32).
// lrint rounds in the current mode, and nothing in the program leaves round-to-nearest.
inline std::int64_t Round(long double value) { return std::llrintl(value); }

// Ceil: the smallest integer not below the value.
inline int Ceil(long double value) { return static_cast<int>(std::ceil(value)); }
