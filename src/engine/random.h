#pragma once

#include <cstdint>

// A search's random generator: a 32-bit linear congruential generator. A new one starts from
// FixedState and is never seeded, so every start of the program draws the same numbers on every
// compiler and machine. Each draw steps state := state * 134775813 + 1 (mod 2^32) and scales the
// new state to [0, k). Every search has one of its own, so that searches side by side, or a run
// taken up again from a state read before, draw exactly what each would draw alone.
class TRandom {
 public:
  static constexpr std::uint32_t FixedState = 0;

  // Returns an integer drawn uniformly from [0, k); k must be at least 1.
  int Random(int k) {
    FState = FState * 134775813u + 1u;
    return static_cast<int>((std::uint64_t{FState} * static_cast<std::uint32_t>(k)) >> 32);
  }

  // The whole of the generator: set back, it draws again what it drew from there.
  std::uint32_t State() const { return FState; }
  void SetState(std::uint32_t state) { FState = state; }

 private:
  std::uint32_t FState = FixedState;
};
