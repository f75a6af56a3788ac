#pragma once

// What lurdan-experiment makes of its runs: runs.csv, the summary, the two pictures, and the
// table on standard output.

#include <filesystem>
#include "experiment/experiment_files.h"

// The program's name and version, as its files and --version give it.
inline constexpr const char* ExperimentProgram = "lurdan-experiment " LURDAN_VERSION;

// Writes the results of the runs done into out and prints the table; fails with WriteFailed on
// the first file or output that cannot be written.
void WriteResults(const std::filesystem::path& out, const TExperimentPlan& plan,
                  const TFolder& folder, const TAnalysis& analysis, const char* programPath);
