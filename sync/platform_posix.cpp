// What the folder form needs from the system beyond the standard library.
#include "sync/file_stat.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#endif

namespace codelark::sync {

namespace {

#if defined(__unix__) || defined(__APPLE__)
std::int64_t nanoseconds(const struct ::timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStat fromInfo(const struct ::stat& info) {
    FileStat stat;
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
    return stat;
}
#endif

}  // namespace

FileStat statFile(const std::filesystem::path& file) {
#if defined(__unix__) || defined(__APPLE__)
    struct ::stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return {};
    }
    return fromInfo(info);
#else
    FileStat stat;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    stat.regular = status.type() == std::filesystem::file_type::regular;
    stat.directory = status.type() == std::filesystem::file_type::directory;
    if (!stat.regular && !stat.directory) {
        return stat;
    }
    stat.size = stat.regular ? std::filesystem::file_size(file, ec) : 0;
    stat.time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    return stat;
#endif
}

std::vector<FileStat> statFilesIn(const std::filesystem::path& directory,
                                  const std::vector<std::string_view>& names) {
    std::vector<FileStat> stats(names.size());
#if defined(__unix__) || defined(__APPLE__)
    const int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        std::string name;
        for (std::size_t i = 0; i < names.size(); ++i) {
            name.assign(names[i]);
            struct ::stat info {};
            if (::fstatat(handle, name.c_str(), &info, 0) == 0) {
                stats[i] = fromInfo(info);
            }
        }
        ::close(handle);
        return stats;
    }
#endif
    for (std::size_t i = 0; i < names.size(); ++i) {
        stats[i] = statFile(directory /
                            std::filesystem::path(std::u8string(names[i].begin(), names[i].end())));
    }
    return stats;
}

}  // namespace codelark::sync
