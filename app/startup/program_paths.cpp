/*
 * Decides which directory holds the program's files and names the files in it. choosePaths tests
 * the program directory and the user directory with a writability check, by default
 * isUsableDirectory. It builds the result through pathsIn or readOnlyPathsIn. holdsLibrary decides
 * when an unwritable program directory is kept read-only instead of being passed over.
 */
#include "app/startup/program_paths.h"

#include <atomic>
#include <chrono>
#include <cstdint>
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

namespace {

// A short name of its own for a directory, the same in every run: FNV-1a of its path.
std::string directoryTag(const fs::path& directory) {
    // lexically_normal makes spellings such as "a/./b" and "a/b" yield one tag; the hash runs over
    // the path's UTF-8 bytes.
    const std::u8string path = directory.lexically_normal().u8string();
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char8_t c : path) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string tag;
    // Shifts from 60 down to 0 in steps of 4 give 16 hex digits, most significant first; a hash
    // starting 0x1f gives a tag starting "1f".
    for (int shift = 60; shift >= 0; shift -= 4) {
        tag += kDigits[(hash >> shift) & 0xF];
    }
    return tag;
}

}  // namespace

ProgramPaths readOnlyPathsIn(const fs::path& directory, const fs::path& writableDirectory) {
    ProgramPaths p = pathsIn(directory);
    p.readOnly = true;
    const std::string tag = directoryTag(directory);
    // The store and the settings stay in the read-only directory; only the page file and the lock
    // move, named by the directory's tag.
    p.pagePath = writableDirectory / ("$ide-" + tag + ".Html");
    p.lockPath = writableDirectory / ("Codelark-" + tag + ".lock");
    return p;
}

bool holdsLibrary(const fs::path& directory) {
    std::error_code ec;
    const bool there = fs::exists(pathsIn(directory).storePath, ec);
    // An error other than "no such file" also counts as holding a library. A directory that cannot
    // be examined is therefore kept read-only rather than swapped for a new empty library.
    return there || (ec && ec != std::errc::no_such_file_or_directory);
}

bool isInstalledProgram(const fs::path& programDirectory) {
    std::error_code ec;
    // For example, a program in /usr/bin counts as installed when /usr/share/applications holds
    // the desktop entry.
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
        // A missing directory is created together with its parents, then checked again.
        fs::create_directories(directory, ec);
        if (!fs::is_directory(directory, ec)) {
            return false;
        }
    }
    // Permission bits do not tell (read-only mounts, ACLs): try to create a file.
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The steady-clock count and the process-wide serial keep two probes, even in the same clock
    // tick, from sharing a name.
    const fs::path probe =
        directory / (".codelark-probe-" + std::to_string(stamp) + "-" + std::to_string(serial++));
    bool created = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::out);
        created = out.good();
    }
    // The probe is removed whether or not it was written, and a failure to remove it is ignored.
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
    // When no candidate is usable, the first one is returned anyway.
    return candidates.empty() ? fs::path() : candidates.front();
}

ProgramPaths choosePaths(const fs::path& programDirectory, bool installed,
                         const fs::path& userDirectory,
                         const std::function<bool(const fs::path&)>& writable) {
    // The program directory is a candidate only when it is known and not installed.
    const bool own = !programDirectory.empty() && !installed;
    // An unwritable program directory that holds a library keeps it read-only. The page and lock
    // then go to the user directory, or to the temp directory when that one is empty or not
    // writable.
    if (own && !writable(programDirectory) && holdsLibrary(programDirectory)) {
        fs::path scratch = userDirectory;
        if (scratch.empty() || !writable(scratch)) {
            std::error_code ec;
            scratch = fs::temp_directory_path(ec);
        }
        return readOnlyPathsIn(programDirectory, scratch);
    }
    // An installed program with a user directory has that directory as its only candidate. With
    // neither candidate, pathsIn gets an empty path.
    std::vector<fs::path> candidates;
    if (own) {
        candidates.push_back(programDirectory);
    }
    if (!userDirectory.empty()) {
        candidates.push_back(userDirectory);
    }
    return pathsIn(chooseDataDirectory(candidates, writable));
}

}  // namespace codelark::app
