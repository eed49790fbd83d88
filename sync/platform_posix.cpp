// What the folder form needs from the system beyond the standard library.
#include "sync/file_stat.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

namespace codelark::sync {

namespace {

#if defined(__unix__) || defined(__APPLE__)
std::int64_t nanoseconds(const struct ::timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}
#endif

}  // namespace

FileStat statFile(const std::filesystem::path& file) {
    FileStat stat;
#if defined(__unix__) || defined(__APPLE__)
    struct ::stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return stat;
    }
    stat.regular = S_ISREG(info.st_mode);
    stat.directory = S_ISDIR(info.st_mode);
    if (!stat.regular && !stat.directory) {
        return stat;
    }
    stat.size = stat.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    stat.inode = static_cast<std::uint64_t>(info.st_ino);
#if defined(__APPLE__)
    stat.time = nanoseconds(info.st_mtimespec);
    stat.changeTime = nanoseconds(info.st_ctimespec);
#else
    stat.time = nanoseconds(info.st_mtim);
    stat.changeTime = nanoseconds(info.st_ctim);
#endif
#else
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    stat.regular = status.type() == std::filesystem::file_type::regular;
    stat.directory = status.type() == std::filesystem::file_type::directory;
    if (!stat.regular && !stat.directory) {
        return stat;
    }
    stat.size = stat.regular ? std::filesystem::file_size(file, ec) : 0;
    stat.time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
#endif
    return stat;
}

}  // namespace codelark::sync
