#pragma once

#include <cstdint>

// The program's one random generator: a 32-bit linear congruential generator that is never
// seeded, so every start of the program draws the same numbers on every compiler and machine.
// Each draw steps state := state * 134775813 + 1 (mod 2^32) and scales the new state to [0, k).

// Returns an integer drawn uniformly from [0, k); k must be at least 1.
int Random(int k);

// The generator's state, for tests that count draws. The program never reads or resets it.
std::uint32_t RandomState();
void ResetRandom();
