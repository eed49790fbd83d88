#pragma once
// Where the program keeps its files: the store, the settings file and the page file, all in one
// directory. That is the program's own directory, or, when the program cannot write there (an
// installed copy), the user's data directory. A program directory that holds a library but
// cannot be written keeps its library there, opened read-only; only the files the program must
// write (the page file and the lock) go to a writable directory.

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

/// The library of `directory`, opened read-only; the page file and the lock in `writableDirectory`
/// under names of their own for that directory, so that two read-only folders never share them.
ProgramPaths readOnlyPathsIn(const std::filesystem::path& directory,
                             const std::filesystem::path& writableDirectory);

/// Whether `directory` holds a library (its ".edb" file, whatever state it is in).
bool holdsLibrary(const std::filesystem::path& directory);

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

/// The files for a program in `programDirectory` (empty: unknown; `installed`: see
/// isInstalledProgram): the program's directory when it can be written; that directory
/// read-only when it holds a library; otherwise `userDirectory`. A user's library is never
/// swapped for a new empty one elsewhere because its folder cannot be written.
ProgramPaths choosePaths(
    const std::filesystem::path& programDirectory, bool installed,
    const std::filesystem::path& userDirectory,
    const std::function<bool(const std::filesystem::path&)>& writable = isUsableDirectory);

}  // namespace codelark::app
