/*
 * Parks the head of a growing HTML fragment in a caller's file and hands it back later. relieve
 * writes the fragment up to a '>' at byte offset spilled_ and erases that part from memory. replay
 * reads those spilled_ bytes back from offset 0. reset zeroes the count, so a new load overwrites
 * the file from its start. After a failed write the limit becomes the largest size_t, so later
 * relieve calls return true without writing.
 */
#include "render/page_spill.h"

#include <algorithm>
#include <vector>

namespace codelark {

namespace {

constexpr std::size_t kReplayChunk = 1 << 20;
// Pieces end after a tag's ">": never a byte inside a GB18030 character, so each piece converts
// on its own, and the code fragment holds one at least every row.
constexpr char kCut = '>';

}  // namespace

void PageSpill::use(std::FILE* file, std::size_t bytes) {
    file_ = file;
    limit_ = bytes;
    spilled_ = 0;
}

bool PageSpill::relieve(std::string& fragment, std::size_t keep) {
    // The size() <= keep test also keeps size() - keep - 1 below from wrapping around.
    if (file_ == nullptr || fragment.size() <= limit_ || fragment.size() <= keep) {
        return true;
    }
    // Searching from keep + 1 bytes before the end leaves at least keep bytes behind: with size 10
    // and keep 3 the search starts at index 6, and a '>' there gives out 7.
    const std::size_t lastEnd = fragment.rfind(kCut, fragment.size() - keep - 1);
    if (lastEnd == std::string::npos) {
        return true;
    }
    const std::size_t out = lastEnd + 1;
    // The seek to spilled_ is repeated each time because replay leaves the file position
    // elsewhere.
    if (std::fseek(file_, static_cast<long>(spilled_), SEEK_SET) != 0 ||
        std::fwrite(fragment.data(), 1, out, file_) != out) {
        limit_ = static_cast<std::size_t>(-1);  // no more spilling; what went out still counts
        return false;
    }
    spilled_ += out;
    fragment.erase(0, out);
    return true;
}

bool PageSpill::replay(const std::function<void(std::string_view)>& sink) const {
    if (spilled_ == 0) {
        return true;
    }
    if (file_ == nullptr || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        return false;
    }
    std::vector<char> chunk(kReplayChunk);
    std::string carry;
    std::size_t left = spilled_;
    while (left > 0) {
        const std::size_t want = std::min(left, chunk.size());
        if (std::fread(chunk.data(), 1, want, file_) != want) {
            return false;
        }
        left -= want;
        std::string_view piece(chunk.data(), want);
        // Bytes after the last '>' wait in carry and lead the next piece: chunk "ab>cd" sends
        // "ab>", then chunk "e>f" sends "cde>".
        const std::size_t lastEnd = piece.rfind(kCut);
        if (lastEnd == std::string_view::npos) {
            carry.append(piece);
            continue;
        }
        if (!carry.empty()) {
            carry.append(piece.substr(0, lastEnd + 1));
            sink(carry);
            carry.clear();
        } else {
            sink(piece.substr(0, lastEnd + 1));
        }
        carry.append(piece.substr(lastEnd + 1));
    }
    if (!carry.empty()) {
        sink(carry);
    }
    return true;
}

}  // namespace codelark
