// Unit-by-unit GB18030 to UTF-8 conversion for the regex engine.
#include "regex/utf8_mirror.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/gb_text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace codelark::regex {

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
// 191 trail slots, 0x40 through 0xFE. The slot for 0x7F is kept although that byte is never a
// trail, so that a pair's index is a plain subtraction.
constexpr unsigned kTrailSlots = 0xFE - kFirstTrail + 1;
// Single bytes take entries 0..255, and pairs follow: 256 + 126 * 191 = 24322 entries in all.
constexpr std::size_t kPairBase = 256;

bool isLead(unsigned c) {
    return c >= kFirstLead && c <= kLastLead;
}
bool isTrail(unsigned c) {
    return c >= kFirstTrail && c <= 0xFE && c != 0x7F;
}
bool isDigit(unsigned c) {
    return c >= 0x30 && c <= 0x39;
}

// A unit packed for the conversion loop: its UTF-8 bytes in bits 0..31 (first byte lowest),
// the UTF-8 length in bits 32..39 and the length in the original in bits 40..47.
using Packed = std::uint64_t;

// For a code point U+4E2D from a two-byte unit, the UTF-8 bytes E4 B8 AD go into the low bits with
// E4 lowest, then 3 at bit 32 and 2 at bit 40, giving 0x20300ADB8E4.
Packed pack(UChar32 cp, unsigned gbLength) {
    uint8_t bytes[4] = {};
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, cp);
    return static_cast<Packed>(bytes[0]) | static_cast<Packed>(bytes[1]) << 8 |
           static_cast<Packed>(bytes[2]) << 16 | static_cast<Packed>(bytes[3]) << 24 |
           static_cast<Packed>(n) << 32 | static_cast<Packed>(gbLength) << 40;
}
std::size_t utf8Length(Packed p) {
    return static_cast<std::size_t>((p >> 32) & 0xFF);
}
std::size_t gbLength(Packed p) {
    return static_cast<std::size_t>((p >> 40) & 0xFF);
}
// Bit k set when byte k of the sixteen at `p` is not ASCII.
unsigned highBytes(const unsigned char* p) {
#ifdef __SSE2__
    // Gathers the top bit of each byte with an unaligned load, so the caller must have sixteen
    // readable bytes at p.
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
#else
    unsigned mask = 0;
    for (unsigned k = 0; k < 16; ++k) {
        mask |= static_cast<unsigned>(p[k] >> 7) << k;
    }
    return mask;
#endif
}

// Always writes four bytes, whatever the UTF-8 length; the surplus lies past the new end and is
// overwritten by the next unit, which is why reserveFor leaves slack.
void store(char* out, Packed p) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                              static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)};
    std::memcpy(out, bytes, 4);
}

constexpr UChar32 kReplacement = 0xFFFD;

// What ICU makes of one unit alone, as one code point (the first; U+FFFD for nothing).
UChar32 convertUnit(std::string_view unit) {
    // The unit is converted alone to UTF-16 and only its first code point is kept. An empty result
    // or a lone surrogate becomes U+FFFD.
    const std::u16string wide = text::toUtf16(unit);
    if (wide.empty()) {
        return kReplacement;
    }
    std::size_t i = 0;
    UChar32 cp = 0;
    U16_NEXT(wide.data(), i, wide.size(), cp);
    return U_IS_SURROGATE(cp) ? kReplacement : cp;
}

// One- and two-byte units, filled by ICU once: single bytes at 0..255, pairs from kPairBase on.
struct UnitTable {
    std::vector<Packed> units;
    std::array<uint8_t, 256> leadOk{};
    std::array<uint8_t, 256> trailOk{};

    UnitTable() : units(kPairBase + (kLastLead - kFirstLead + 1) * kTrailSlots) {
        for (unsigned b = 0; b < 256; ++b) {
            leadOk[b] = isLead(b) ? 1 : 0;
            trailOk[b] = isTrail(b) ? 1 : 0;
            // ASCII bytes map to themselves without ICU; every other single byte, lone lead bytes
            // included, is converted by ICU on its own.
            units[b] = b < 0x80 ? pack(static_cast<UChar32>(b), 1)
                                : pack(convertUnit(std::string(1, static_cast<char>(b))), 1);
        }
        // All valid pairs in one conversion; each gives exactly one code point.
        std::string batch;
        batch.reserve(units.size() * 2);
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (unsigned trail = kFirstTrail; trail <= 0xFE; ++trail) {
                if (isTrail(trail)) {
                    batch.push_back(static_cast<char>(lead));
                    batch.push_back(static_cast<char>(trail));
                }
            }
        }
        const std::u16string wide = text::toUtf16(batch);
        std::vector<UChar32> points;
        points.reserve(batch.size() / 2);
        for (std::size_t i = 0; i < wide.size();) {
            UChar32 cp = 0;
            U16_NEXT(wide.data(), i, wide.size(), cp);
            points.push_back(U_IS_SURROGATE(cp) ? kReplacement : cp);
        }
        // With 126 leads and 190 valid trails there are 23940 pairs, and the batch lines up only
        // if ICU gave exactly 23940 code points; otherwise each pair falls back to its own
        // conversion.
        const bool oneEach = points.size() * 2 == batch.size();
        std::size_t k = 0;
        for (std::size_t p = 0; p < batch.size(); p += 2, ++k) {
            const auto lead = static_cast<unsigned char>(batch[p]);
            const auto trail = static_cast<unsigned char>(batch[p + 1]);
            const UChar32 cp =
                oneEach ? points[k] : convertUnit(std::string_view(batch).substr(p, 2));
            units[pairIndex(lead, trail)] = pack(cp, 2);
        }
    }

    static std::size_t pairIndex(unsigned lead, unsigned trail) {
        return kPairBase + (lead - kFirstLead) * kTrailSlots + (trail - kFirstTrail);
    }
};

const UnitTable& unitTable() {
    // A function-local static, built on first use; C++ makes that first construction thread-safe.
    static const UnitTable table;
    return table;
}

// The unit at `i`, whatever it is.
Packed unitAt(std::string_view gb, std::size_t i, const UnitTable& table) {
    const auto c = static_cast<unsigned char>(gb[i]);
    // A lead followed by a valid trail is a table pair, and lead, digit, lead, digit is a
    // four-byte unit, which is converted by ICU each time it is met. Anything else, or a lead too
    // near the end, is a single byte, and the next byte then starts its own unit.
    if (c >= 0x80 && isLead(c) && i + 1 < gb.size()) {
        const auto d = static_cast<unsigned char>(gb[i + 1]);
        if (isTrail(d)) {
            return table.units[UnitTable::pairIndex(c, d)];
        }
        if (isDigit(d) && i + 3 < gb.size() && isLead(static_cast<unsigned char>(gb[i + 2])) &&
            isDigit(static_cast<unsigned char>(gb[i + 3]))) {
            return pack(convertUnit(gb.substr(i, 4)), 4);
        }
    }
    return table.units[c];
}

}  // namespace

// buffer_ is left as it is, so its capacity carries over to the new text.
void Utf8Mirror::reset(std::string_view gb) {
    gb_ = gb;
    gbDone_ = 0;
    utf8Size_ = 0;
}

void Utf8Mirror::reserveFor(std::size_t moreGbBytes) {
    // A lone non-ASCII byte becomes U+FFFD, three bytes: no unit grows more than that.
    const std::size_t need = utf8Size_ + moreGbBytes * 3 + 32;
    if (buffer_.size() < need) {
        // Doubling keeps repeated small extendTo calls from reallocating each time.
        buffer_.resize(std::max(need, buffer_.size() * 2));
    }
}

void Utf8Mirror::extendTo(std::size_t gbBytes) {
    // end is clamped to the text, and gbDone_ may end a few bytes past it because the last unit is
    // always finished whole.
    const std::size_t end = std::min(gbBytes, gb_.size());
    if (gbDone_ >= end) {
        return;
    }
    // Convert a little past `end` at most: the last unit may cross it.
    reserveFor(end - gbDone_ + 4);
    const UnitTable& table = unitTable();
    const Packed* units = table.units.data();
    const uint8_t* leadOk = table.leadOk.data();
    const uint8_t* trailOk = table.trailOk.data();
    const auto* in = reinterpret_cast<const unsigned char*>(gb_.data());
    const std::size_t size = gb_.size();
    // Taken only after reserveFor, since the resize may move the buffer.
    char* out = buffer_.data();
    std::size_t i = gbDone_;
    std::size_t o = utf8Size_;
    while (i < end) {
        // A run of ASCII, sixteen bytes at a time (the buffer has room for the overshoot).
        while (true) {
            // Sixteen readable input bytes are required for highBytes and memcpy. All sixteen are
            // copied, but only the ASCII prefix counts; the rest is overwritten later.
            if (i + 16 <= size) {
                const unsigned high = highBytes(in + i);
                const std::size_t run =
                    high == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(high));
                std::memcpy(out + o, in + i, 16);
                // The run is cut at end, so with end - i = 5 and sixteen ASCII bytes only 5 are
                // taken.
                const std::size_t taken = std::min(run, end - i);
                i += taken;
                o += taken;
                if (run < 16 || i >= end) {
                    break;
                }
            } else {
                while (i < end && in[i] < 0x80) {
                    out[o++] = static_cast<char>(in[i++]);
                }
                break;
            }
        }
        // A run of two-byte characters.
        while (i < end && i + 1 < size && (leadOk[in[i]] & trailOk[in[i + 1]]) != 0) {
            const Packed p = units[UnitTable::pairIndex(in[i], in[i + 1])];
            store(out + o, p);
            o += utf8Length(p);
            i += 2;
        }
        // Any other non-ASCII byte is a four-byte unit or a lone byte, decided by unitAt; each
        // form advances i by at least one.
        if (i < end && in[i] >= 0x80) {
            const Packed p = unitAt(gb_, i, table);
            store(out + o, p);
            o += utf8Length(p);
            i += gbLength(p);
        }
    }
    gbDone_ = i;
    utf8Size_ = o;
}

void Utf8Mirror::mapToGb(std::vector<std::size_t>& offsets) const {
    const UnitTable& table = unitTable();
    std::size_t gbPos = 0;
    std::size_t u8Pos = 0;
    for (std::size_t& offset : offsets) {
        // Walks the units again from the start with unitAt, which splits bytes as extendTo does,
        // so both walks agree. A unit is passed only when its whole output ends at or before the
        // offset. For "A" followed by a pair that gives three bytes, offset 2 maps to 1 and offset
        // 4 maps to 3; an offset past the converted part stops at gbDone_.
        while (gbPos < gbDone_) {
            const Packed unit = unitAt(gb_, gbPos, table);
            if (u8Pos + utf8Length(unit) > offset) {
                break;
            }
            u8Pos += utf8Length(unit);
            gbPos += gbLength(unit);
        }
        offset = gbPos;
    }
}

// Each call builds a fresh mirror, so nothing is reused from call to call.
std::string gbToUtf8(std::string_view gb) {
    Utf8Mirror mirror;
    mirror.reset(gb);
    mirror.convertAll();
    return std::string(mirror.utf8());
}

std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count bounds the output.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT yields a negative value for a malformed sequence and moves past it, and that
        // becomes U+FFFD.
        U8_NEXT(s, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace codelark::regex
