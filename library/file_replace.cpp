/*
 * Replaces a file by writing a temporary one and renaming it over the file. The caller's writer
 * fills the stream, the stream is checked again after closing, and on any failure the temporary
 * file is removed. The string overload wraps its bytes in such a writer.
 */
#include "library/file_replace.h"

namespace codelark {

FileReplace replaceFile(const std::filesystem::path& file, const std::filesystem::path& temporary,
                        const std::function<bool(std::ofstream& out)>& write,
                        std::error_code& renameError) {
    std::error_code ec;
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out.is_open()) {
            written = write(out);
            out.close();
            // Closing flushes the stream. Checking it afterwards catches a failed flush, such as
            // on a full disk, that the writer's own result would miss.
            written = written && static_cast<bool>(out);
        }
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        return FileReplace::WriteFailed;
    }
    // When the paths are equal the file was written in place, and there is nothing to rename.
    if (temporary != file) {
        std::filesystem::rename(temporary, file, renameError);
        if (renameError) {
            std::filesystem::remove(temporary, ec);
            return FileReplace::RenameFailed;
        }
    }
    return FileReplace::Done;
}

FileReplace replaceFile(const std::filesystem::path& file, const std::filesystem::path& temporary,
                        std::string_view bytes, std::error_code& renameError) {
    return replaceFile(
        file, temporary,
        [bytes](std::ofstream& out) {
            return static_cast<bool>(
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
        },
        renameError);
}

}  // namespace codelark
