#pragma once

// lurdan-experiment's runs: run on every core into the out folder, with their progress, stopped
// in order by the stop signals.

#include "experiment_arguments.h"

// Holds the stop signals back in every thread from now on, to be taken only by the main
// thread's wait; a signal at any instant then stops the experiment in order.
void TakeStopSignalsInOrder();
// The stop signal that came, or 0; it does not wait.
int TakeStopSignal();

// Runs what the experiment in args has not run yet into its folder, then writes its results;
// the exit status, 128 + the signal where one stopped it.
int RunExperiment(const TArguments& args, const char* programPath);
