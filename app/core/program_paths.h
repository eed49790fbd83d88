#pragma once
// Where the program keeps its files: the store, the settings file and the page file, all in one
// directory. That is the program's own directory, or, when the program cannot write there (an
// installed copy), the user's data directory.

#include <filesystem>
#include <functional>
#include <vector>

namespace codelark::app {

struct ProgramPaths {
    std::filesystem::path directory;
    std::filesystem::path storePath;     // "Codelark.edb"
    std::filesystem::path settingsPath;  // "Codelark.ini"
    std::filesystem::path pagePath;      // "$ide.Html"
    std::filesystem::path lockPath;      // "Codelark.lock": one running program per directory
    /// The directory holds a library but cannot be written: the library opens read-only.
    bool readOnly = false;
};

ProgramPaths pathsIn(const std::filesystem::path& directory);

/// Whether the program can keep its files in `directory`: it exists or can be made, and a file
/// can be created in it.
bool isUsableDirectory(const std::filesystem::path& directory);

/// Whether the program in `programDirectory` was installed into a prefix (bin/ beside share/,
/// with the program's desktop entry there) rather than copied into a folder of its own. An
/// installed program shares its directory with every other program and every user, so its files
/// go to the user's data directory.
bool isInstalledProgram(const std::filesystem::path& programDirectory);

/// The first candidate that `usable` accepts; the first candidate when none is (the program then
/// runs without a library, as when the store cannot be created); empty for no candidates.
std::filesystem::path chooseDataDirectory(
    const std::vector<std::filesystem::path>& candidates,
    const std::function<bool(const std::filesystem::path&)>& usable = isUsableDirectory);

}  // namespace codelark::app
