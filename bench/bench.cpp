// Figures to compare run against run: the least work a generation must do (the pair kernel and
// one fill of the buffer) beside what a whole generation costs, alone and in the real window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <numeric>

#include <sched.h>

#include "engine/fixed_settings.h"
#include "engine/generation_picture.h"
#include "engine/search.h"
#include "experiment/run_pool.h"
#include "experiment/run_record.h"
#include "output/bitmap_image.h"
#include "output/course_plot.h"
#include "output/plot/drawing.h"
#include "output/run_file.h"
#include "window/application.h"
#include "window/main_window.h"

namespace {

// A search created with count squares of half side size, as a click creates it, that nobody
// watches: its first generation has run.
struct TSeeded {
  TSeeded(int count, int size) {
    Settings.Numbers = count;
    Settings.Size = size;
    Search.CreatePicture();
    Search.Create();
  }
  TFixedSettings Settings;
  TSearch Search{Settings};
};

// Every pair of every layout tested and its overlap area summed, storing nothing.
void BM_PairKernel(benchmark::State& state) {
  const TSeeded seeded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    for (const TLayout& layout : seeded.Search.Population().Layouts()) {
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
  TPixel color = PixelOf(clBlack);
  for (auto _ : state) {
    std::fill(buffer.ScanLine(0), buffer.ScanLine(0) + FieldWidth * FieldHeight, color);
    benchmark::ClobberMemory();
    color ^= 1;
  }
}

// One whole generation as the window runs it, on a population already bred a few times.
// A run that has ended runs no more generations in the window, so one that ends here (15
// squares do, after some thousand generations) starts afresh, untimed.
void BM_Generation(benchmark::State& state) {
  TSeeded seeded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TSearch& search = seeded.Search;
  const auto breedAFewTimes = [&] {
    for (int g = 0; g < 5; ++g) search.RunGeneration();
  };
  breedAFewTimes();
  int restarts = 0;
  for (auto _ : state) {
    search.RunGeneration();
    if (!search.Running()) {
      state.PauseTiming();
      search.Create();
      breedAFewTimes();
      ++restarts;
      state.ResumeTiming();
    }
  }
  state.counters["restarts"] = restarts;
}

// Painting one picture the window shows, of a population bred a few times: finding the best
// layout's overlaps and painting the buffer, which the window draws as it is.
void BM_Paint(benchmark::State& state) {
  TFixedSettings settings;
  settings.Numbers = static_cast<int>(state.range(0));
  settings.Size = static_cast<int>(state.range(1));
  TRandom random;
  TPopulation population(settings, random);
  TFieldPicture picture(population);
  picture.CreateBuffer(FieldWidth, FieldHeight);
  population.SeedPopulation();
  TGenerationStep step{};
  for (int g = 0; g < 6; ++g) step = population.RunGeneration();
  for (auto _ : state) {
    picture.ShowGeneration(step);
    const QImage image = ImageOf(picture.Buffer);
    benchmark::DoNotOptimize(image.constBits());
  }
}

// Runs prepare (not timed), then base, then measured, every iteration, so that both see the same
// machine; the benchmark's time is measured's (it must use manual time), and the result is how
// many times base's time measured takes.
template <typename TPrepare, typename TBase, typename TMeasured>
double TurnAbout(benchmark::State& state, TPrepare prepare, TBase base, TMeasured measured) {
  using Clock = std::chrono::steady_clock;
  Clock::duration baseTotal{};
  Clock::duration measuredTotal{};
  for (auto _ : state) {
    prepare();
    const Clock::time_point start = Clock::now();
    base();
    const Clock::time_point between = Clock::now();
    measured();
    const Clock::time_point end = Clock::now();
    baseTotal += between - start;
    measuredTotal += end - between;
    state.SetIterationTime(std::chrono::duration<double>(end - between).count());
  }
  return std::chrono::duration<double>(measuredTotal).count() /
         std::chrono::duration<double>(baseTotal).count();
}

// Painting the whole generation ("Ganze Generation zeigen") as the window shows it while a run
// is watched, beside painting the best layout alone, generation after generation: each
// iteration runs a generation (not timed), then paints its best layout and its whole
// generation. The time is the whole generation's, and whole_over_best how many times the best
// layout's it takes. A run that ends starts again.
void BM_GenerationPaint(benchmark::State& state) {
  TSeeded seeded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TSearch& search = seeded.Search;
  TBitmap picture;
  picture.SetWidth(FieldWidth);
  picture.SetHeight(FieldHeight);
  TGenerationPainter painter;
  state.counters["whole_over_best"] = TurnAbout(
      state,
      [&] {
        if (search.Running()) {
          search.RunGeneration();  // owes the best layout's picture
        } else {
          search.Create();
        }
      },
      [&] { benchmark::DoNotOptimize(ImageOf(search.Picture()).constBits()); },
      [&] {
        painter.Paint(search.Population().LastGeneration(), picture);
        benchmark::DoNotOptimize(ImageOf(picture).constBits());
      });
}

// The real window on the offscreen platform: a click on "Rechtecke erstellen", then the event
// loop runs on its own for a second. Reports generations per second while the run went on (a
// run at the defaults may end within the second), and window_over_headless, that rate over the
// rate of the same generations of a search that nobody watches, timed right after; the longest
// pass of the loop, from one run of the idle handler to the next, which bounds how long input
// waits; and how the mean generation divides into the handler and the rest of the loop.
void BM_WindowRun(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int count = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto form = std::make_unique<TForm1>();
    form->ScrollBar_Numbers->setValue(count);
    form->ScrollBar_Size->setValue(size);
    form->show();
    QApplication::processEvents();

    const TSearch& search = form->Search();
    int passes = 0;
    Clock::duration longestPass{};
    Clock::duration inHandler{};
    Clock::time_point lastPass{};
    Clock::time_point lastGeneration{};
    const auto idle = form->ApplicationEvents1->OnIdle;
    form->ApplicationEvents1->OnIdle = [&](QObject* sender, bool& done) {
      const Clock::time_point now = Clock::now();
      if (passes++ > 0) longestPass = std::max(longestPass, now - lastPass);
      lastPass = now;
      const long long before = search.Generation();
      idle(sender, done);
      if (search.Generation() != before) {
        lastGeneration = Clock::now();
        inHandler += lastGeneration - now;
      }
    };

    QTest::mouseClick(form->Button_createRecht, Qt::LeftButton);
    const Clock::time_point start = Clock::now();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    const long long generations = search.Generation() - 1;  // the first ran in the click
    const double seconds = std::chrono::duration<double>(lastGeneration - start).count();

    // The same generations again, with nobody looking.
    TFixedSettings settings;
    settings.Numbers = count;
    settings.Size = size;
    TSearch headless(settings);
    headless.CreatePicture();
    headless.Create();
    const Clock::time_point headlessStart = Clock::now();
    while (headless.Generation() <= generations) headless.RunGeneration();
    const double headlessSeconds =
        std::chrono::duration<double>(Clock::now() - headlessStart).count();

    state.counters["generations_per_s"] = static_cast<double>(generations) / seconds;
    state.counters["window_over_headless"] = headlessSeconds / seconds;
    state.counters["longest_pass_ms"] =
        std::chrono::duration<double, std::milli>(longestPass).count();
    const double handlerSeconds = std::chrono::duration<double>(inHandler).count();
    state.counters["handler_us"] = 1e6 * handlerSeconds / static_cast<double>(generations);
    state.counters["rest_of_pass_us"] =
        1e6 * (seconds - handlerSeconds) / static_cast<double>(generations);
  }
}

// The window showing a run at a speed below full (the first argument, an index of Speeds: 0
// slow, 1 every generation, 2 to 4 ten, a hundred and a thousand a frame), 100 large squares so
// that the run goes on: for two seconds of the event loop, the generations a second, the share
// of one core the process used meanwhile, and watched_core_share, that share less the search's
// own (the same generations run without a window, timed after). The second argument 1 watches
// the whole generation ("Ganze Generation zeigen"), 0 the best layout.
void BM_WatchedRun(benchmark::State& state) {
  for (auto _ : state) {
    auto form = std::make_unique<TForm1>();
    form->ScrollBar_Numbers->setValue(100);
    form->ScrollBar_Size->setValue(100);
    form->show();
    form->PictureMenu->SetSpeed(static_cast<std::size_t>(state.range(0)));
    QApplication::processEvents();
    const bool whole = state.range(1) != 0;
    QTest::mouseClick(form->Button_createRecht, Qt::LeftButton);
    const long long first = form->Search().Generation();
    form->PictureMenu->Action_whole->setChecked(whole);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const long long last = form->Search().Generation();
    const auto generations = static_cast<double>(last - first);
    TFixedSettings settings;
    settings.Numbers = 100;
    settings.Size = 100;
    const std::clock_t searchStart = std::clock();
    TSearch timed(settings, 0);
    timed.Create();
    while (timed.Generation() < last) timed.RunGeneration();
    const double searchSeconds = static_cast<double>(std::clock() - searchStart) / CLOCKS_PER_SEC;
    state.counters["generations_per_s"] = generations / seconds;
    state.counters["cpu_percent"] = 100 * cpuSeconds / seconds;
    state.counters["watched_core_share"] = (cpuSeconds - searchSeconds) / seconds;
  }
}

// The course's recorder: a generation of the search, which records it, over a generation of the
// population and its picture alone, 100 squares of size 100 and the other settings at their
// defaults; each iteration times one of each, so that both see the same machine. The two start
// from different states: from the same one, the population would run each generation right
// after the search ran the very same (the search's first runs as it is created), on branch
// predictions the search had just trained, and seem about a tenth faster than it is.
void BM_HistoryRecorder(benchmark::State& state) {
  TFixedSettings settings;
  settings.Numbers = 100;
  settings.Size = 100;
  TRandom random;
  random.SetState(TRandom::FixedState + 2654435769u);
  TPopulation population(settings, random);
  TFieldPicture picture(population);
  picture.CreateBuffer(FieldWidth, FieldHeight);
  population.SeedPopulation();
  TSearch search(settings);
  search.CreatePicture();
  search.Create();
  state.counters["recorder_ratio"] = TurnAbout(
      state, [] {}, [&] { picture.ShowGeneration(population.RunGeneration()); },
      [&] { search.RunGeneration(); });
}

// The spread of a generation (TPopulation::ScoredSpread), which the course asks for only now and
// then once a run is long, over a generation, at 100 squares of size 100: spread_share, its share
// of a generation's time where it is asked for.
void BM_GenerationSpread(benchmark::State& state) {
  TFixedSettings settings;
  settings.Numbers = 100;
  settings.Size = 100;
  TRandom random;
  TPopulation population(settings, random);
  population.SeedPopulation();
  double spread = 0;
  state.counters["spread_share"] = TurnAbout(
      state, [] {}, [&] { benchmark::DoNotOptimize(population.RunGeneration()); },
      [&] {
        spread += population.ScoredSpread();
        benchmark::DoNotOptimize(spread);
      });
}

// What the course of one long run takes of the memory: a real run of range(0) generations at
// 100 squares of size 100, which never ends by itself.
void BM_HistoryCourse(benchmark::State& state) {
  for (auto _ : state) {
    TFixedSettings settings;
    settings.Numbers = 100;
    settings.Size = 100;
    TSearch search(settings);
    search.CreatePicture();
    search.Create();
    while (search.Generation() < state.range(0)) search.RunGeneration();
    const TCourse& course = *search.History().Current();
    state.counters["course_mb"] = static_cast<double>(course.Bytes()) / (1 << 20);
    state.counters["improvements"] = static_cast<double>(course.Improvements().size());
    state.counters["kept_layouts"] = static_cast<double>(course.KeptLayouts().size());
  }
}

// Drawing the history window's plot of a course of 100,000 improvements, and four earlier runs
// as long, at the window's size: worked out and painted into an image.
void BM_HistoryPlot(benchmark::State& state) {
  constexpr int Improvements = 100'000;
  TLayout layout(100);
  for (int i = 0; i < 100; ++i) Place(layout[i], 100 + i, 100 + i, 50, 50);
  THistory history;
  for (int run = 0; run <= static_cast<int>(THistory::EarlierRuns); ++run) {
    history.Start({100, 100 - run, 1, 1}, 0);
    long long generation = 0;
    for (int i = 0; i < Improvements; ++i) {
      generation += 1 + (i % 7) * (run + 1);  // gaps of uneven length
      history.Current()->Record(generation, 50'000'000 - 400 * i - run, layout);
    }
  }
  QImage image(THistoryWindow::ContentWidth - 2 * THistoryWindow::Margin,
               THistoryWindow::PlotHeight, QImage::Format_RGB32);
  double milliseconds = 0;
  double figureMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const TFigure figure = CourseFigure(history, image.size());
    figureMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    QPainter painter(&image);
    PaintFigure(painter, figure);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    milliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["plot_ms"] = milliseconds / static_cast<double>(state.iterations());
  state.counters["figure_ms"] = figureMs / static_cast<double>(state.iterations());
}

// Keeping a run of 100 squares of size 100 after 2,000 generations: saving it (save_ms: taken
// from the search and written as text, as the window writes it before the file itself) and
// opening it (open_ms: the text read back and taken up by a fresh search, which runs the saved
// generation again), and the file's size without its course (file_kb).
void BM_RunFile(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  TSeeded seeded(100, 100);
  TSearch& search = seeded.Search;
  while (search.Generation() < 2000) search.RunGeneration();
  TSearch fresh(seeded.Settings);
  fresh.CreatePicture();
  double saveMs = 0;
  double openMs = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const std::string file = RunFile(search.Save(), "lurdan-bench");
    const Clock::time_point saved = Clock::now();
    const auto read = ReadRunFile(file);
    if (fresh.Open(std::get<TSavedRun>(read)) != TSearch::TOpened::Opened) {
      state.SkipWithError("the run was not taken up");
      return;
    }
    const Clock::time_point opened = Clock::now();
    saveMs += std::chrono::duration<double, std::milli>(saved - start).count();
    openMs += std::chrono::duration<double, std::milli>(opened - saved).count();
    bytes = file.find("\ncourse ") + 1;  // all before the course
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["save_ms"] = saveMs / iterations;
  state.counters["open_ms"] = openMs / iterations;
  state.counters["file_kb"] = static_cast<double>(bytes) / 1024;
}

void Settings(benchmark::internal::Benchmark* b) {
  b->Args({15, 61})->Args({100, 61})->Args({100, 100});
}

}  // namespace

// An experiment's run over the same run's search alone, which makes no picture either: the defaults
// from run 1's start state, to their end at generation 15.376. Each iteration times one of each.
void BM_ExperimentOverhead(benchmark::State& state) {
  TExperimentPlan plan;
  plan.Runs = 1;
  const TRunKey run{0, 1};
  const std::atomic<bool> goOn{false};
  TFixedSettings settings;
  state.counters["experiment_overhead"] = TurnAbout(
      state, [] {},
      [&] {
        TSearch search(settings, 0);
        search.Random().SetState(plan.StartStateOf(run.Run));
        search.Create();
        while (search.Running() && search.Generation() < plan.Budget) search.RunGeneration();
        benchmark::DoNotOptimize(search.Score());
      },
      [&] { benchmark::DoNotOptimize(RunOne(plan, plan.Settings()[0], run, goOn)); });
}

// Seconds for the runs of plan on jobs threads, from the pool's start to its last run taken.
double PoolSeconds(const TExperimentPlan& plan, std::size_t jobs) {
  const auto start = std::chrono::steady_clock::now();
  TRunPool pool(plan, RunOrder(plan), jobs);
  std::size_t taken = 0;
  pool.TakeEach([&](TFinishedRun&) { ++taken; });
  if (taken != RunOrder(plan).size()) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The CPUs this process may run on.
std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  return cpus;
}

// Runs the pool with its threads held to the given CPUs (threads take their maker's).
double PoolSecondsOn(const TExperimentPlan& plan, std::size_t jobs, const std::vector<int>& cpus) {
  cpu_set_t set, before;
  CPU_ZERO(&set);
  for (const int cpu : cpus) CPU_SET(cpu, &set);
  if (sched_getaffinity(0, sizeof before, &before) != 0 ||
      sched_setaffinity(0, sizeof set, &set) != 0) {
    std::abort();
  }
  const double seconds = PoolSeconds(plan, jobs);
  if (sched_setaffinity(0, sizeof before, &before) != 0) std::abort();
  return seconds;
}

// The experiment's throughput on k threads over 1 (k the argument, 0 for every CPU this process
// may use), with runs of equal work: runs of 30 squares of size 61, which can never end, for
// 3.000 generations each, 8 for each thread, so that none waits long for the others at the end.
// A virtual machine's speed drifts by a third over seconds, and its cores need not be equally
// fast, so one thread is timed on the first and on the last of the k CPUs and k threads on all
// of them, back to back (one, k, k, one: a machine that slows down or speeds up steadily slows
// both sides alike); the speedup is the k threads' throughput over the mean of the one thread's.
// Each iteration gives a ratio, and the median counts.
void BM_ExperimentSpeedup(benchmark::State& state) {
  const std::vector<int> allowed = AllowedCpus();
  const std::size_t jobs =
      state.range(0) > 0 ? static_cast<std::size_t>(state.range(0)) : allowed.size();
  if (allowed.size() < jobs || jobs < 2) {
    state.SkipWithError("needs more CPUs");
    return;
  }
  const std::vector<int> cpus(allowed.begin(), allowed.begin() + static_cast<long>(jobs));
  TExperimentPlan plan;
  plan.Numbers = {30};
  plan.Budget = 3000;
  constexpr int RunsEach = 8;
  TExperimentPlan alone = plan;
  alone.Runs = RunsEach;
  plan.Runs = RunsEach * static_cast<int>(jobs);
  std::vector<double> ratios;
  for (auto _ : state) {
    const double onFirst = PoolSecondsOn(alone, 1, {cpus.front()});
    const double onAll = PoolSecondsOn(plan, jobs, cpus) + PoolSecondsOn(plan, jobs, cpus);
    const double onLast = PoolSecondsOn(alone, 1, {cpus.back()});
    // In runs a second.
    const double threadsRate = 2 * plan.Runs / onAll;
    const double oneThreadRate = (alone.Runs / onFirst + alone.Runs / onLast) / 2;
    ratios.push_back(threadsRate / oneThreadRate);
  }
  std::sort(ratios.begin(), ratios.end());
  const std::string name =
      "experiment_speedup_" + (state.range(0) > 0 ? std::to_string(jobs) : std::string("all"));
  state.counters[name] = ratios[ratios.size() / 2];
  state.counters["jobs"] = static_cast<double>(jobs);
}

BENCHMARK(BM_PairKernel)->Apply(Settings);
BENCHMARK(BM_BufferFill);
BENCHMARK(BM_Generation)->Apply(Settings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint)->Apply(Settings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRun)->Apply(Settings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationPaint)->Apply(Settings)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryRecorder)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerationSpread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryCourse)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HistoryPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExperimentOverhead)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExperimentSpeedup)->Arg(2)->Arg(4)->Arg(0)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_WatchedRun)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // What Google Benchmark did not take is a mistake: running everything instead would hide it.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  SetUpApplication();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
