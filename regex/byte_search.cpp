// Horspool search over raw bytes, and exact character-boundary checks on its candidates.
#include "regex/byte_search.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/gb_text.h"

namespace codelark::regex {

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

namespace {

// A rough rank of how often a byte occurs in source texts (higher: more often).
int commonness(unsigned char c) {
    static const std::string_view kByFrequency = " \r\n\t.,=()\"'etaoinsrhldcumfpgwybvkxjqz";
    if (c >= 'A' && c <= 'Z') {
        c = asciiLower(c);
    }
    const std::size_t rank = kByFrequency.find(static_cast<char>(c));
    if (rank != std::string_view::npos) {
        return 100 - static_cast<int>(rank);
    }
    return c >= 0x80 ? 50 : 40;  // bytes of Chinese characters spread over many values
}

// First position at or after `from` holding `b` (with `letter`, also its upper case).
std::size_t findByte(const unsigned char* h, std::size_t from, std::size_t size, unsigned char b,
                     bool letter) {
    if (!letter) {
        const void* hit = std::memchr(h + from, b, size - from);
        return hit == nullptr
                   ? npos
                   : static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - h);
    }
    std::size_t i = from;
#ifdef __SSE2__
    // Setting bit 5 turns an upper-case letter into its lower case; other bytes may turn into
    // the letter too, which only adds candidates.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i target = _mm_set1_epi8(static_cast<char>(b));
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(block, caseBit), target));
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i < size; ++i) {
        if ((h[i] | 0x20) == b) {
            return i;
        }
    }
    return npos;
}

}  // namespace

ByteSearcher::ByteSearcher(std::string needle, bool ignoreAsciiCase)
    : needle_(std::move(needle)), ignoreCase_(ignoreAsciiCase) {
    if (ignoreCase_) {
        for (char& c : needle_) {
            c = static_cast<char>(asciiLower(static_cast<unsigned char>(c)));
        }
    }
    int best = 1000;
    for (std::size_t k = 0; k < needle_.size(); ++k) {
        const int rank = commonness(static_cast<unsigned char>(needle_[k]));
        if (rank < best) {
            best = rank;
            rareIndex_ = k;
        }
    }
    if (!needle_.empty()) {
        const auto c = static_cast<unsigned char>(needle_[rareIndex_]);
        rareIsLetter_ = ignoreCase_ && c >= 'a' && c <= 'z';
    }
}

bool ByteSearcher::matchesAt(const unsigned char* h, std::size_t pos) const {
    const auto* p = reinterpret_cast<const unsigned char*>(needle_.data());
    if (!ignoreCase_) {
        return std::memcmp(h + pos, p, needle_.size()) == 0;
    }
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        if (asciiLower(h[pos + i]) != p[i]) {
            return false;
        }
    }
    return true;
}

std::size_t ByteSearcher::find(std::string_view haystack, std::size_t from) const {
    const std::size_t n = needle_.size();
    if (from > haystack.size()) {
        return npos;
    }
    if (n == 0) {
        return from;
    }
    const std::size_t size = haystack.size();
    if (size - from < n) {
        return npos;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto rare = static_cast<unsigned char>(needle_[rareIndex_]);
    const std::size_t lastStart = size - n;
    std::size_t at = from + rareIndex_;
    while (true) {
        const std::size_t hit = findByte(h, at, size, rare, rareIsLetter_);
        if (hit == npos || hit - rareIndex_ > lastStart) {
            return npos;
        }
        if (matchesAt(h, hit - rareIndex_)) {
            return hit - rareIndex_;
        }
        at = hit + 1;
    }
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

}  // namespace codelark::regex
