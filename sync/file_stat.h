#pragma once
// One look at a file: whether it is a regular file, its size and its modification time, in one
// system call (a sync looks at every file of the folder).

#include <cstdint>
#include <filesystem>

namespace codelark::sync {

struct FileStat {
    bool regular = false;
    std::uint64_t size = 0;
    std::int64_t time = 0;  // nanoseconds
};

FileStat statFile(const std::filesystem::path& file);

}  // namespace codelark::sync
