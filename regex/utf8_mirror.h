#pragma once
// The regular-expression engine works on UTF-8; the program's texts are GB18030. Utf8Mirror holds
// the UTF-8 form of one text, converted from the front as far as it is asked to go, and maps
// offsets in it back to byte offsets of the original, so that results are cut from the original
// bytes (malformed bytes come back untouched).
//
// The text is converted unit by unit: an ASCII byte, a two-byte character (lead 0x81..0xFE, trail
// 0x40..0x7E or 0x80..0xFE), a four-byte character (lead, digit, lead, digit) or any other single
// byte. Each unit is converted alone by ICU; the results for one- and two-byte units are kept in a
// table that ICU fills once per process. Every unit gives at least one code point (U+FFFD for
// bytes ICU cannot read).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace codelark::regex {

class Utf8Mirror final {
public:
    /// Starts on a new text; nothing is converted yet. The text must outlive the use of the mirror.
    void reset(std::string_view gb);
    /// Converts whole units until at least `gbBytes` bytes of the original are done.
    void extendTo(std::size_t gbBytes);
    void convertAll() { extendTo(gb_.size()); }

    bool complete() const { return gbDone_ >= gb_.size(); }
    std::size_t convertedGbBytes() const { return gbDone_; }
    std::string_view gb() const { return gb_; }
    std::string_view utf8() const { return std::string_view(buffer_.data(), utf8Size_); }

    /// Maps UTF-8 offsets (ascending, within the converted part) to offsets of the original, in
    /// place. An offset inside the output of one unit maps to that unit's start.
    void mapToGb(std::vector<std::size_t>& ascendingOffsets) const;

private:
    void reserveFor(std::size_t moreGbBytes);

    std::string_view gb_;
    std::size_t gbDone_ = 0;
    std::string buffer_;  // grows, never shrinks: reused from text to text
    std::size_t utf8Size_ = 0;
};

/// The UTF-8 form of a whole GB18030 text, unit by unit as Utf8Mirror converts it.
std::string gbToUtf8(std::string_view gb);

/// The code points of a UTF-8 text, each malformed sequence as U+FFFD: the form a pattern is
/// translated from.
std::u32string codePoints(std::string_view utf8);

}  // namespace codelark::regex
