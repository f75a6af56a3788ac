#pragma once

#include <functional>

#include "engine/course.h"
#include "engine/field_picture.h"
#include "engine/population.h"
#include "engine/random.h"
#include "engine/saved_run.h"
#include "engine/settings.h"

// Where a search stands. A run starts with the create command and is Running while its best
// score is above its stop score; it has Ended once a generation scores that or less, and there
// is NoRun before the first create command and after the delete command. A running search may
// be Paused after any generation, and go on, or step one generation at a time, from there.
enum class TRunState { NoRun, Running, Paused, Ended };

// How the run's state changed.
enum class TRunChange {
  Started,  // a new run, also while one was running or paused
  Opened,   // a saved run taken up again, paused (or ended) where it stood
  Paused,
  Resumed,
  Stepped,  // one generation ran while paused, and the run stays paused
  Ended,    // a generation scored the run's stop score or less
  Dropped,  // the delete command
};

// The search: the population with its generation step, its own random generator, its picture,
// the run's state, how far the run has come and the course of it. Every driver (the window, the
// trace, the benchmark, the tests) goes through its verbs. It reads the settings it is given at
// the moments the population needs them, and tells whoever shows it what changed; it knows
// nothing of a window. Pace is not its business: it runs one generation when asked.
class TSearch {
 public:
  // What changed, for whoever shows the search; each may be left empty.
  struct TEvents {
    // The picture shows a new layout or generation, or none: every generation, on creating and
    // deleting, and when the view changes.
    std::function<void(const TBitmap& picture)> PictureChanged;
    // The best score of the latest generation, or 0 when the population is dropped.
    std::function<void(int score)> ScoreChanged;
    // The run's state changed; State() is the new one.
    std::function<void(TRunChange change)> RunChanged;
    // The history changed: a generation was recorded, a run started or was dropped.
    std::function<void()> CourseChanged;
  };

  // settings must outlive the search. Its generator starts from the program's fixed state. Its
  // courses keep their improvements' layouts up to courseLayoutBytes each (TCourse).
  explicit TSearch(const TSettings& settings, std::size_t courseLayoutBytes = TCourse::LayoutBytes);
  TSearch(const TSearch&) = delete;
  TSearch& operator=(const TSearch&) = delete;

  // Makes the picture the size the settings give, all black; before anything else.
  void CreatePicture();
  // Drops the population, seeds a new one from the settings and runs its first generation.
  void Create();
  // Drops the population and blanks the picture; no run.
  void Delete();
  // One more generation of a running search; nothing otherwise.
  void RunGeneration();
  // The run as it stands, to take up again exactly; there must be a generation.
  TSavedRun Save() const;
  // The current run's course gets its latest generation's spread where it has none: for a run
  // stopped there, so that its course ends with a spread too. Pausing does it itself.
  void RecordLastSpread();
  // Takes up a saved run where it stood, paused unless it has ended, in place of the population;
  // the settings must give the sliders its latest generation bred with (run.Read()), and may be
  // moved to those it was saved with (run.Now) once it is taken up. What does not fit is
  // refused and changes nothing.
  enum class TOpened { Opened, WrongSquareCount, WrongBestScore };
  TOpened Open(const TSavedRun& run);
  // Takes up earlier run index of the history where it stood, as Open does a saved run, with its
  // course; it must have a last state, whose sliders the settings must give as for Open.
  void Continue(std::size_t index);
  // Holds a running search after the generation under way; nothing otherwise.
  void Pause();
  // A paused search runs on; nothing otherwise.
  void Resume();
  // One generation of a paused search, which stays paused unless the generation ends the run;
  // nothing otherwise. Pausing, stepping and going on give the generations an unpaused run
  // gives: they only choose when each runs.
  void Step();

  TRunState State() const { return FState; }
  bool Running() const { return FState == TRunState::Running; }
  bool Paused() const { return FState == TRunState::Paused; }
  // The best score of the latest generation; 0 without one.
  int Score() const { return FScore; }
  // What the latest generation did; Generation() must be 1 or more.
  const TGenerationStep& LastStep() const { return FLastStep; }
  // The generations of this run so far; the first is 1.
  long long Generation() const { return FGeneration; }
  // The least score any layout of this run can have now, from its count and the least size
  // its squares were made with (0 without a run); above StopScore(), the run can never end by
  // itself.
  long long LeastScore() const {
    return FHistory.Current() != nullptr ? FHistory.Current()->LeastScore() : 0;
  }

  // The current run ends once its best score is this or less; without one, a new run would.
  int StopScore() const {
    return FHistory.Current() != nullptr ? FHistory.Current()->StopScore() : FSettings.StopScore();
  }

  // The generator the population draws from, to read its state or set it.
  TRandom& Random() { return FRandom; }
  const TRandom& Random() const { return FRandom; }

  // The picture shows the best layout of the generation last scored, or, once asked, the whole
  // generation; it is painted only when read, at most once a generation.
  void ShowWholeGeneration(bool on);
  bool ShowsWholeGeneration() const { return FPicture.ShowsWholeGeneration(); }

  // The courses of this run and the runs before it: every generation's best score, and the best
  // layout of each improvement, recorded whoever looks.
  const THistory& History() const { return FHistory; }

  // The population and its overlaps, to look at.
  const TPopulation& Population() const { return FPopulation; }
  // The picture, to look at: the best layout's, the whole generation's, or blank.
  const TFieldPicture& FieldPicture() const { return FPicture; }
  const TBitmap& Picture() const { return FPicture.Shown(); }
  // Whether the picture shows a layout (not before a run's first generation, nor after Delete).
  bool ShowsLayout() const { return FPicture.ShownLayout() != nullptr; }

  TEvents Events;

 private:
  void Change(TRunState state, TRunChange change);
  // Keeps the current run's state with its course, before it becomes an earlier run.
  void KeepCurrentState();
  // Puts run's latest generation in place and runs it again, unseen, into the current course.
  void TakeUp(const TSavedRun& run);
  void ClearAll();
  // Lowers the course's least score where a change of the sliders made squares smaller.
  void FollowSizes(TCourse& course, const TSettingsChange& change);
  void TellPicture();
  void TellScore();
  void TellCourse();
  void NextGeneration();
  // Runs the next generation, shows it and records it in the course; tells of the picture and
  // the score, not yet of the course nor of the run's state.
  void RunStep();

  const TSettings& FSettings;
  TRandom FRandom;
  TPopulation FPopulation{FSettings, FRandom};
  TFieldPicture FPicture{FPopulation};
  TRunState FState = TRunState::NoRun;
  int FScore = 0;
  TGenerationStep FLastStep{};
  std::uint32_t FStateBeforeStep = TRandom::FixedState;  // the generator's, before the last step
  long long FGeneration = 0;
  THistory FHistory;
};
