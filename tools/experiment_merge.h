#pragma once

// lurdan-experiment --merge: the folders of shards of one experiment joined into one.

#include "experiment_arguments.h"

// Merges the folders args names into its out folder and writes the results; the exit status.
int MergeShards(const TArguments& args, const char* programPath);
