// What the folder form needs from the system beyond the standard library.
#include "sync/file_stat.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

namespace codelark::sync {

FileStat statFile(const std::filesystem::path& file) {
    FileStat stat;
#if defined(__unix__) || defined(__APPLE__)
    struct ::stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return stat;
    }
    stat.regular = true;
    stat.size = static_cast<std::uint64_t>(info.st_size);
#if defined(__APPLE__)
    stat.time = static_cast<std::int64_t>(info.st_mtimespec.tv_sec) * 1000000000 +
                info.st_mtimespec.tv_nsec;
#else
    stat.time = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#endif
#else
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return stat;
    }
    stat.regular = true;
    stat.size = std::filesystem::file_size(file, ec);
    stat.time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
#endif
    return stat;
}

}  // namespace codelark::sync
