#pragma once

// lurdan-experiment --race: the plan's settings raced block by block, the worse dropped early.

#include "experiment_arguments.h"

// Races the settings of the plan in args into its folder and writes the results of the runs
// spent, with race.csv, the race's steps; the exit status.
int RunRace(const TArguments& args, const char* programPath);
