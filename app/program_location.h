#pragma once
// The directory that holds the program's files for this run (Qt side of the choice).

#include "app/startup/program_paths.h"

namespace codelark::app {

/// choosePaths() for this program, with the per-user data directory of the application name set
/// on QCoreApplication (which need not exist yet).
ProgramPaths locateProgramFiles(const std::filesystem::path& programDirectory);

}  // namespace codelark::app
