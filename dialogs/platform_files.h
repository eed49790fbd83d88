#pragma once
// Opening a file by its path with the C library, whatever characters the path holds.

#include <cstdio>
#include <filesystem>

namespace codelark::dialogs {

/// The file opened for binary reading, or null. Windows needs the wide form for names outside
/// the system's code page; elsewhere a path is already bytes.
std::FILE* openForBinaryReading(const std::filesystem::path& path);

}  // namespace codelark::dialogs
