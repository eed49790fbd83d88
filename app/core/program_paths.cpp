/*
 * Decides where the program's files live. pathsIn names the store, settings, page and lock files
 * inside one directory. chooseDataDirectory returns the first candidate that the usability test
 * accepts, and isUsableDirectory settles usability by actually creating a file.
 */
#include "app/core/program_paths.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>

namespace codelark::app {

namespace fs = std::filesystem;

constexpr const char* kDesktopEntryName = "org.codelark.Codelark.desktop";

ProgramPaths pathsIn(const fs::path& directory) {
    ProgramPaths p;
    p.directory = directory;
    p.storePath = directory / "Codelark.edb";
    p.settingsPath = directory / "Codelark.ini";
    p.pagePath = directory / "$ide.Html";
    p.lockPath = directory / "Codelark.lock";
    return p;
}

bool isInstalledProgram(const fs::path& programDirectory) {
    std::error_code ec;
    // Example: /usr/bin counts as installed when
    // /usr/share/applications/org.codelark.Codelark.desktop is a regular file. A filesystem error
    // counts as not installed.
    return programDirectory.filename() == "bin" &&
           fs::is_regular_file(
               programDirectory.parent_path() / "share" / "applications" / kDesktopEntryName, ec);
}

bool isUsableDirectory(const fs::path& directory) {
    if (directory.empty()) {
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        fs::create_directories(directory, ec);
        if (!fs::is_directory(directory, ec)) {
            return false;
        }
    }
    // Permission bits do not tell (read-only mounts, ACLs): try to create a file.
    static std::atomic<unsigned> serial{0};
    // The clock stamp and the shared counter give each probe its own name, so repeated or
    // concurrent calls do not reuse a name.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path probe =
        directory / (".codelark-probe-" + std::to_string(stamp) + "-" + std::to_string(serial++));
    bool created = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::out);
        created = out.good();
    }
    // The probe is removed in every case, and a failed removal does not change the answer.
    fs::remove(probe, ec);
    return created;
}

fs::path chooseDataDirectory(const std::vector<fs::path>& candidates,
                             const std::function<bool(const fs::path&)>& usable) {
    for (const fs::path& c : candidates) {
        if (usable(c)) {
            return c;
        }
    }
    return candidates.empty() ? fs::path() : candidates.front();
}

}  // namespace codelark::app
