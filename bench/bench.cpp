// Figures to compare run against run: the least work a generation must do (the pair kernel and
// one fill of the buffer) beside what a whole generation costs.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine.h"
#include "fixed_controls.h"
#include "platform/random.h"

namespace {

struct TSeeded {
  TSeeded(int count, int size) : Engine(Controls) {
    Controls.Numbers = count;
    Controls.Size = size;
    ResetRandom();
    Engine.CreateBuffer();
    Engine.SeedPopulation();
  }
  TFixedControls Controls;
  TArrangement Engine;
};

// Every pair of every layout tested and its overlap area summed, storing nothing.
void BM_PairKernel(benchmark::State& state) {
  const TSeeded seeded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    for (const TLayout& layout : seeded.Engine.Layouts) {
      int sum = 0;
      for (std::size_t a = 0; a < layout.size(); ++a) {
        for (std::size_t b = a + 1; b < layout.size(); ++b) {
          const int width = std::min(layout[a].Right(), layout[b].Right()) -
                            std::max(layout[a].Left(), layout[b].Left());
          const int height = std::min(layout[a].Bottom(), layout[b].Bottom()) -
                             std::max(layout[a].Top(), layout[b].Top());
          if (width > 0 && height > 0) sum += width * height;
        }
      }
      benchmark::DoNotOptimize(sum);
    }
  }
}

void BM_BufferFill(benchmark::State& state) {
  TBitmap buffer;
  buffer.SetWidth(FieldWidth);
  buffer.SetHeight(FieldHeight);
  TColor color = clBlack;
  for (auto _ : state) {
    std::fill(buffer.ScanLine(0), buffer.ScanLine(0) + FieldWidth * FieldHeight, color);
    benchmark::ClobberMemory();
    color ^= 1;
  }
}

// One whole generation as the window runs it, on a population already bred a few times.
void BM_Generation(benchmark::State& state) {
  TSeeded seeded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int g = 0; g < 5; ++g) seeded.Engine.RunGeneration();
  for (auto _ : state) seeded.Engine.RunGeneration();
}

void Settings(benchmark::internal::Benchmark* b) {
  b->Args({15, 61})->Args({100, 61})->Args({100, 100});
}

}  // namespace

BENCHMARK(BM_PairKernel)->Apply(Settings);
BENCHMARK(BM_BufferFill);
BENCHMARK(BM_Generation)->Apply(Settings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
