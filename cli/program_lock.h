#pragma once
// The program's lock file in a library directory ("Codelark.lock"), held by a command that
// writes the library, so that the program and the command never write it at the same time: the
// command refuses while the program runs, and a program started meanwhile finds the lock taken.
// The file has the form the program's own lock uses (process id, program name, host name, one a
// line), so that each side recognises the other's lock and takes over one left by a dead process.

#include <cstdio>
#include <filesystem>
#include <string>

namespace codelark::cli {

class ProgramLock final {
public:
    explicit ProgramLock(const std::filesystem::path& libraryDirectory);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    bool acquired() const { return acquired_; }
    /// Why the lock was not acquired, as one line for the user: the program (or another command)
    /// holds it, or the folder does not let the lock file be made at all.
    std::string refusal() const;

private:
    std::filesystem::path file_;
    bool acquired_ = false;
    bool folderWritable_ = true;
};

/// Platform side (platform_posix.cpp, platform_windows.cpp): this process's lock-file text, and
/// whether the process a lock-file text names still runs on this machine (also true when that
/// cannot be told).
std::string ownLockText();
bool lockHolderRunning(const std::string& lockText);
/// The file created for writing, only when it is not there yet (null otherwise), whatever
/// characters its path holds.
std::FILE* createExclusiveFile(const std::filesystem::path& file);

}  // namespace codelark::cli
