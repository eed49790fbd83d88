#pragma once
// One look at a file or directory in one system call (a sync looks at every file of the folder):
// its kind, size, modification time, and the change time and file number that give away an
// edit which kept size and modification time (a checkout, or a time set back by hand). A link
// is looked at itself, never followed.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace codelark::sync {

struct FileStat {
    bool exists = false;
    bool regular = false;
    bool directory = false;
    bool link = false;  // a symbolic link, or a junction or other reparse point on Windows
    std::uint64_t size = 0;
    std::int64_t time = 0;        // modification, nanoseconds
    std::int64_t changeTime = 0;  // status change, nanoseconds; 0 where the system has none
    std::uint64_t inode = 0;      // 0 where the system has none
};

FileStat statFile(const std::filesystem::path& file);

/// Looks at many files of one directory by their names in it (UTF-8). Where the system allows,
/// the directory is opened once and each file looked at relative to it, which spares walking
/// the whole path for each.
std::vector<FileStat> statFilesIn(const std::filesystem::path& directory,
                                  const std::vector<std::string_view>& names);

}  // namespace codelark::sync
