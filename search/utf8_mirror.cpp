// Unit-by-unit GB18030 to UTF-8 conversion for the regex engine.
#include "search/utf8_mirror.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "text/gb_text.h"

namespace codelark::search {

namespace {

// Trails run from 0x40 to 0xFE without 0x7F, yet the table keeps a slot for 0x7F, so a pair's
// index is simply (lead - 0x81) * 191 + (trail - 0x40): lead 0x82 with trail 0x41 lands at 192.
constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailSlots = 0xFE - kFirstTrail + 1;

// Always four bytes of room, so copies may move all four bytes whatever the length.
struct Encoded {
    unsigned char length = 0;
    char bytes[4] = {};
};

bool isLead(unsigned c) {
    return c >= kFirstLead && c <= kLastLead;
}
bool isTrail(unsigned c) {
    return c >= kFirstTrail && c <= 0xFE && c != 0x7F;
}
bool isDigit(unsigned c) {
    return c >= 0x30 && c <= 0x39;
}

// Writes 1 to 4 UTF-8 bytes; every caller passes ASCII or a value already cleared of surrogates.
Encoded encode(UChar32 cp) {
    Encoded e;
    int32_t n = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(e.bytes), n, cp);
    e.length = static_cast<unsigned char>(n);
    return e;
}

constexpr UChar32 kReplacement = 0xFFFD;

// What ICU makes of one unit alone, as at most one code point (the first; U+FFFD for nothing).
UChar32 convertUnit(std::string_view unit) {
    const std::u16string wide = text::toUtf16(unit);
    if (wide.empty()) {
        return kReplacement;
    }
    std::size_t i = 0;
    UChar32 cp = 0;
    // Anything after the first code point is dropped; a lone surrogate becomes U+FFFD so that
    // encode never receives one.
    U16_NEXT(wide.data(), i, wide.size(), cp);
    return U_IS_SURROGATE(cp) ? kReplacement : cp;
}

// One- and two-byte units, filled by ICU once.
struct UnitTable {
    std::array<Encoded, 256> single;
    std::vector<Encoded> pairs;  // [lead - 0x81][trail - 0x40]

    // 126 leads by 191 slots gives 24066 entries; the slots for trail 0x7F stay default, length 0.
    UnitTable() : pairs((kLastLead - kFirstLead + 1) * kTrailSlots) {
        for (unsigned b = 0; b < 256; ++b) {
            single[b] = b < 0x80 ? encode(static_cast<UChar32>(b))
                                 : encode(convertUnit(std::string(1, static_cast<char>(b))));
        }
        // All valid pairs in one conversion; each gives exactly one code point.
        std::string batch;
        // One ICU call for all 23940 valid pairs (126 leads by 190 trails) instead of one call per
        // pair.
        batch.reserve(pairs.size() * 2);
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
        // If ICU returned a different count of code points than pairs, the k-th point would not
        // belong to the k-th pair, so every pair is then converted on its own.
        const bool oneEach = points.size() * 2 == batch.size();
        std::size_t k = 0;
        for (std::size_t p = 0; p < batch.size(); p += 2, ++k) {
            const auto lead = static_cast<unsigned char>(batch[p]);
            const auto trail = static_cast<unsigned char>(batch[p + 1]);
            const UChar32 cp =
                oneEach ? points[k] : convertUnit(std::string_view(batch).substr(p, 2));
            pairs[(lead - kFirstLead) * kTrailSlots + (trail - kFirstTrail)] = encode(cp);
        }
    }
};

const UnitTable& unitTable() {
    // Built on first use; a function-local static is initialized exactly once, even with several
    // threads.
    static const UnitTable table;
    return table;
}

// The unit at `i`: its length in the original and its UTF-8 form.
struct Unit {
    std::size_t gbLength;
    Encoded utf8;
};

// A lead with a valid trail is a table pair; lead, digit, lead, digit is a four-byte unit
// converted through ICU each time. Anything else, including a lead as the last byte or followed by
// another byte, counts as one byte from the single table.
Unit unitAt(std::string_view gb, std::size_t i, const UnitTable& table) {
    const auto c = static_cast<unsigned char>(gb[i]);
    if (c >= 0x80 && isLead(c) && i + 1 < gb.size()) {
        const auto d = static_cast<unsigned char>(gb[i + 1]);
        if (isTrail(d)) {
            return {2, table.pairs[(c - kFirstLead) * kTrailSlots + (d - kFirstTrail)]};
        }
        if (isDigit(d) && i + 3 < gb.size() && isLead(static_cast<unsigned char>(gb[i + 2])) &&
            isDigit(static_cast<unsigned char>(gb[i + 3]))) {
            return {4, encode(convertUnit(gb.substr(i, 4)))};
        }
    }
    return {1, table.single[c]};
}

}  // namespace

// Only views the text, which must outlive later calls; the buffer keeps its allocation, and only
// the used size drops to zero.
void Utf8Mirror::reset(std::string_view gb) {
    gb_ = gb;
    gbDone_ = 0;
    utf8Size_ = 0;
}

void Utf8Mirror::reserveFor(std::size_t moreGbBytes) {
    // A lone non-ASCII byte becomes U+FFFD, three bytes: no unit grows more than that.
    const std::size_t need = utf8Size_ + moreGbBytes * 3 + 8;
    if (buffer_.size() < need) {
        buffer_.resize(std::max(need, buffer_.size() * 2));
    }
}

void Utf8Mirror::extendTo(std::size_t gbBytes) {
    const std::size_t end = std::min(gbBytes, gb_.size());
    // gbDone_ may already lie past end, because a unit converted earlier crossed it.
    if (gbDone_ >= end) {
        return;
    }
    // Convert a little past `end` at most: the last unit may cross it.
    reserveFor(end - gbDone_ + 4);
    const UnitTable& table = unitTable();
    const char* in = gb_.data();
    char* out = buffer_.data();
    std::size_t i = gbDone_;
    std::size_t o = utf8Size_;
    while (i < end) {
        const auto c = static_cast<unsigned char>(in[i]);
        // ASCII runs are copied unchanged in one memcpy, stopping at end rather than at the text's
        // size.
        if (c < 0x80) {
            std::size_t j = i + 1;
            while (j < end && static_cast<unsigned char>(in[j]) < 0x80) {
                ++j;
            }
            std::memcpy(out + o, in + i, j - i);
            o += j - i;
            i = j;
            continue;
        }
        const Unit unit = unitAt(gb_, i, table);
        std::memcpy(out + o, unit.utf8.bytes, 4);  // the buffer has room for the slack
        o += unit.utf8.length;
        // A unit starting just before end may finish past it: a four-byte unit at end - 1 leaves
        // gbDone_ at end + 3.
        i += unit.gbLength;
    }
    gbDone_ = i;
    utf8Size_ = o;
}

// Walks units from the start and never goes back, so offsets must come in ascending order; offsets
// past the converted part stop at gbDone_. An offset inside a unit's UTF-8 bytes maps to that
// unit's start: with a first pair giving 3 UTF-8 bytes, offset 2 gives 0 and offset 3 gives 2.
void Utf8Mirror::mapToGb(std::vector<std::size_t>& offsets) const {
    const UnitTable& table = unitTable();
    std::size_t gbPos = 0;
    std::size_t u8Pos = 0;
    for (std::size_t& offset : offsets) {
        while (gbPos < gbDone_) {
            const Unit unit = unitAt(gb_, gbPos, table);
            if (u8Pos + unit.utf8.length > offset) {
                break;
            }
            u8Pos += unit.utf8.length;
            gbPos += unit.gbLength;
        }
        offset = gbPos;
    }
}

// Converts the whole text in a temporary mirror and returns the UTF-8 as a new string.
std::string gbToUtf8(std::string_view gb) {
    Utf8Mirror mirror;
    mirror.reset(gb);
    mirror.convertAll();
    return std::string(mirror.utf8());
}

}  // namespace codelark::search
