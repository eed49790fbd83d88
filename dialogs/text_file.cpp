/*
 * Reads a whole file through stdio and cuts it at its first zero byte, writes bytes back through a
 * truncating binary stream, and turns a path into GB18030 text by way of its UTF-8 form.
 */
#include "dialogs/text_file.h"

#include <cstdio>
#include <fstream>

#include "dialogs/platform_files.h"
#include "text/gb_text.h"

namespace codelark::dialogs {

std::string readTextUpToZero(const std::filesystem::path& path) {
    // Plain stdio: a stream's buffer throws on some read errors (a directory, for one).
    std::FILE* file = openForBinaryReading(path);
    if (file == nullptr) {
        return {};
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    // Reads in 64 KiB chunks until fread returns 0, which happens both at end of file and on a
    // read error; ferror below tells the two apart.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A read error gives the empty text, the same result as a file that could not be opened.
    if (failed) {
        return {};
    }
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) {
        bytes.resize(zero);
    }
    return bytes;
}

bool writeTextBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // close() flushes the stream first, so a failure that shows up only at that flush still sets
    // the fail bit and returns false.
    return !out.fail();
}

std::string pathText(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace codelark::dialogs
