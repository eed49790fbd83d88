#pragma once
// The little the program needs from the operating system beyond Qt.

#include <filesystem>

namespace codelark::app {

/// Whether the program runs with the effective rights of the superuser (the web engine's
/// sandbox refuses to start then).
bool runningAsSuperuser();

/// The directory of the running program, known before the application object exists; empty
/// where the system does not tell (the caller then asks Qt once the application exists).
std::filesystem::path executableDirectory();

}  // namespace codelark::app
