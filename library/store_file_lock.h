#pragma once
// An operating-system lock on a store's record file, held for as long as one program has the
// store open for writing, so that a second program never opens the same store for writing, even
// when the lock file beside it ("Codelark.lock") was deleted. The system drops the lock when the
// process ends, however it ends, so a killed run leaves nothing to clean up.
//
// On POSIX systems it is flock(): independent of the record locks that SQLite takes on the same
// file, and kept when another descriptor of the file is closed. On Windows it is LockFileEx() on
// a byte far past any data, where SQLite neither reads nor locks.

#include <cstdint>
#include <filesystem>

namespace codelark {

class StoreFileLock final {
public:
    enum class Result { Held, InUse, Failed };

    StoreFileLock() = default;
    ~StoreFileLock() { release(); }
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;

    /// Takes the lock on `file` (releasing one held before). InUse when another process (or
    /// another lock of this one) holds it; Failed when the file cannot be opened at all.
    Result acquire(const std::filesystem::path& file);
    void release();
    bool held() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

/// Whether another program (or another lock of this one) holds the lock of `file` now.
bool storeFileInUse(const std::filesystem::path& file);

}  // namespace codelark
