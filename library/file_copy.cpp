#include "library/file_copy.h"

#include "library/file_modes.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace codelark {

namespace {

// Large enough that a copy of hundreds of megabytes reports a few hundred times, small enough
// that each report comes well within a screen refresh.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

bool copyInPieces(const std::filesystem::path& from, const std::filesystem::path& to,
                  const CopiedBytes& copied) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        return false;
    }
    std::vector<char> piece(kPieceBytes);
    std::uintmax_t total = 0;
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) {
            break;
        }
        if (!out.write(piece.data(), got)) {
            return false;
        }
        total += static_cast<std::uintmax_t>(got);
        copied(total);
    }
    out.close();
    return in.eof() && !in.bad() && out.good();
}

}  // namespace

std::filesystem::path copyingPathFor(const std::filesystem::path& to) {
    std::filesystem::path temporary = to;
    temporary += ".copying";
    return temporary;
}

bool copyBeside(const std::filesystem::path& from, const std::filesystem::path& to,
                const CopiedBytes& copied) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        return false;
    }
    const std::filesystem::path temporary = copyingPathFor(to);
    // Without anyone to tell, the system's own copy is the fastest there is.
    const bool whole =
        copied ? copyInPieces(from, temporary, copied)
               : std::filesystem::copy_file(from, temporary,
                                            std::filesystem::copy_options::overwrite_existing, ec);
    if (!whole) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The system's copy takes the mode of the original, whatever the user's umask says now.
    limitNewFileMode(temporary);
    return true;
}

bool replaceWithCopy(const std::filesystem::path& to) {
    const std::filesystem::path temporary = copyingPathFor(to);
    std::error_code ec;
    std::filesystem::rename(temporary, to, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

void discardCopy(const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::remove(copyingPathFor(to), ec);
}

bool copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                       const CopiedBytes& copied) {
    return copyBeside(from, to, copied) && replaceWithCopy(to);
}

}  // namespace codelark
