// What the store needs from Windows beyond the standard library. Built there in place of
// platform_posix.cpp; the portability check compiles it on every build host.
#include "library/file_modes.h"
#include "library/store_file_lock.h"

#if defined(_WIN32)
#include <windows.h>

namespace codelark {

namespace {

// A byte far past the end of any store: SQLite reads pages and locks bytes near 1 GB only, and
// a Windows lock keeps every other handle from the bytes it covers.
constexpr DWORD kLockOffsetHigh = 0x40000000;

}  // namespace

StoreFileLock::Result StoreFileLock::acquire(const std::filesystem::path& file) {
    release();
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return Result::Failed;
    }
    OVERLAPPED where{};
    where.Offset = 0;
    where.OffsetHigh = kLockOffsetHigh;
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Result::InUse
                                                                          : Result::Failed;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return Result::Held;
}

void StoreFileLock::release() {
    if (handle_ != kNone) {
        // Closing the handle ends its locks.
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = kNone;
    }
}

// Windows keeps access in the folder's permissions, which new files inherit.
void limitNewFileMode(const std::filesystem::path&) {}

std::FILE* openPrivateFileForWriting(const std::filesystem::path& file) {
    return _wfopen(file.c_str(), L"wb");
}

}  // namespace codelark
#endif
