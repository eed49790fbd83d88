// Horspool search over raw bytes, and exact character-boundary checks on its candidates.
#include "search/byte_search.h"

#include <cstring>

#include "text/gb_text.h"

namespace codelark::search {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
bool isDigit(unsigned char c) {
    return c >= 0x30 && c <= 0x39;
}
unsigned char asciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

}  // namespace

ByteSearcher::ByteSearcher(std::string needle, bool ignoreAsciiCase)
    : needle_(std::move(needle)), ignoreCase_(ignoreAsciiCase) {
    for (unsigned c = 0; c < 256; ++c) {
        // The fold table maps each byte to itself, or ASCII uppercase to lowercase when case is
        // ignored; the needle is folded through it here, and haystack bytes are folded the same
        // way before each comparison.
        fold_[c] =
            ignoreCase_ ? asciiLower(static_cast<unsigned char>(c)) : static_cast<unsigned char>(c);
    }
    for (char& c : needle_) {
        c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    }
    const std::size_t n = needle_.size();
    // Horspool shift table: a byte at needle index i (the last index excluded) shifts the window
    // by n-1-i, and every other byte by the whole length; for "abc" that is 'a' 2, 'b' 1 and any
    // other byte 3.
    skip_.fill(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        skip_[static_cast<unsigned char>(needle_[i])] = n - 1 - i;
    }
}

std::size_t ByteSearcher::find(std::string_view haystack, std::size_t from) const {
    const std::size_t n = needle_.size();
    if (from > haystack.size()) {
        return npos;
    }
    if (n == 0) {
        return from;
    }
    if (haystack.size() - from < n) {
        return npos;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* p = reinterpret_cast<const unsigned char*>(needle_.data());
    // A single byte with no case partner can be found with memchr; a lowercase letter under
    // ignored case must also match its uppercase form, so it takes the general loop.
    if (n == 1 && fold_[p[0]] == p[0] && (!ignoreCase_ || !(p[0] >= 'a' && p[0] <= 'z'))) {
        const void* hit = std::memchr(h + from, p[0], haystack.size() - from);
        return hit == nullptr
                   ? npos
                   : static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - h);
    }
    const unsigned char last = p[n - 1];
    const std::size_t end = haystack.size() - n;
    std::size_t pos = from;
    while (pos <= end) {
        // The shift is looked up by the folded last byte of the window, matching how skip_ was
        // built.
        const unsigned char c = fold(h[pos + n - 1]);
        if (c == last) {
            std::size_t i = 0;
            // Only the first n-1 bytes are compared, as the last one already matched.
            while (i + 1 < n && fold(h[pos + i]) == p[i]) {
                ++i;
            }
            if (i + 1 >= n) {
                return pos;
            }
        }
        pos += skip_[c];
    }
    return npos;
}

PlainFinder::PlainFinder(std::string needle, bool ignoreAsciiCase)
    : needle_(needle), searcher_(std::move(needle), ignoreAsciiCase) {}

bool PlainFinder::occursIn(std::string_view haystack) const {
    if (needle_.empty()) {
        return true;
    }
    // Every real occurrence is also a byte-wise one; check those candidates exactly.
    for (std::size_t pos = searcher_.find(haystack); pos != npos;
         pos = searcher_.find(haystack, pos + 1)) {
        if (equalAt(haystack, pos) && isCharBoundary(haystack, pos)) {
            return true;
        }
    }
    return false;
}

bool PlainFinder::isCharBoundary(std::string_view haystack, std::size_t pos) const {
    // A byte that is neither a lead byte nor a digit always ends its character: scanning may
    // start right after it.
    std::size_t start = pos;
    // Walks back over lead and digit bytes to a point where characters are known to start, then
    // steps forward by whole characters; pos is a boundary only if a step lands exactly on it.
    while (start > 0) {
        const auto c = static_cast<unsigned char>(haystack[start - 1]);
        if (!isLead(c) && !isDigit(c)) {
            break;
        }
        --start;
    }
    while (start < pos) {
        start += text::charLength(haystack, start);
    }
    return start == pos;
}

bool PlainFinder::equalAt(std::string_view haystack, std::size_t pos) const {
    if (!searcher_.ignoresCase()) {
        return haystack.compare(pos, needle_.size(), needle_) == 0;
    }
    // Only single-byte characters fold; the bytes of multi-byte characters compare exactly.
    for (std::size_t i = 0; i < needle_.size();) {
        // The searcher folded every byte, trail bytes of multi-byte characters included, so a
        // candidate can differ from the needle in the case of such a byte; stepping by the
        // needle's character lengths rejects those.
        const std::size_t len = text::charLength(needle_, i);
        if (len == 1) {
            if (asciiLower(static_cast<unsigned char>(haystack[pos + i])) !=
                asciiLower(static_cast<unsigned char>(needle_[i]))) {
                return false;
            }
        } else if (haystack.compare(pos + i, len, needle_, i, len) != 0) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace codelark::search
