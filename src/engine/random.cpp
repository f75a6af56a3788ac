#include "engine/random.h"

namespace {
std::uint32_t State = 0;
}

int Random(int k) {
  State = State * 134775813u + 1u;
  return static_cast<int>((std::uint64_t{State} * static_cast<std::uint32_t>(k)) >> 32);
}

std::uint32_t RandomState() { return State; }

void ResetRandom() { State = 0; }
