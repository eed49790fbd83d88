/*
 * Opens a path for binary reading through the C library, using the wide-character call on Windows.
 */
#include "dialogs/platform_files.h"

namespace codelark::dialogs {

std::FILE* openForBinaryReading(const std::filesystem::path& path) {
#if defined(_WIN32)
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace codelark::dialogs
