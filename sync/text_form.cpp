/*
 * Converts library texts between their stored GB18030 form and the folder's UTF-8, turns them into
 * one-line listing fields and back, and hashes them. escapeField picks one of two forms. A text
 * whose round trip through UTF-8 is exact is written as escaped UTF-8. Any other text is written
 * byte for byte after a "\b" marker. unescapeField reads either form, and sends a non-raw field
 * through the same UTF-8 check that file texts pass. textHash is 64-bit FNV-1a over the raw bytes
 * and is independent of the rest.
 */
#include "sync/text_form.h"

#include <unicode/utf8.h>

#include "text/gb_text.h"

namespace codelark::sync {

namespace {

// ASCII bytes are identical in GB18030 and UTF-8, so a text made only of them converts exactly
// without paying for a round trip.
bool isAscii(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// U8_NEXT moves i past one code point and sets c negative for an ill-formed or truncated sequence,
// so a single bad byte rejects the whole text.
bool validUtf8(std::string_view s) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto length = static_cast<std::int32_t>(s.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void appendEscaped(std::string& out, std::string_view bytes, bool escapeHigh) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            default:
                break;
        }
        // Every other control byte and DEL becomes \xHH in lowercase hex; for example, 0x1B is
        // written as "\x1b". Bytes from 0x80 up are escaped only when escapeHigh is set, which
        // happens in the raw form; in UTF-8 form they pass through unchanged.
        if (byte < 0x20 || byte == 0x7F || (escapeHigh && byte >= 0x80)) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

}  // namespace

bool convertsExactly(std::string_view gb) {
    return isAscii(gb) || text::fromUtf8(text::toUtf8(gb)) == gb;
}

std::string toFileText(std::string_view gb) {
    return text::toUtf8(gb);
}

std::optional<std::string> fromFileText(std::string_view utf8) {
    if (!validUtf8(utf8)) {
        return std::nullopt;
    }
    return text::fromUtf8(utf8);
}

std::string escapeField(std::string_view gb) {
    std::string out;
    if (convertsExactly(gb)) {
        appendEscaped(out, text::toUtf8(gb), false);
    } else {
        // Escaped UTF-8 can never begin with "\b", because every backslash in it is followed by
        // another backslash or by t, r, n or x. The marker therefore cannot be mistaken for
        // content.
        out = "\\b";
        appendEscaped(out, gb, true);
    }
    return out;
}

std::optional<std::string> unescapeField(std::string_view field) {
    const bool raw = field.substr(0, 2) == "\\b";
    if (raw) {
        field.remove_prefix(2);
    }
    std::string bytes;
    bytes.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // escapeField never leaves a literal tab, CR or LF in its output, so a field that contains
        // one is malformed.
        if (c == '\t' || c == '\r' || c == '\n') {
            return std::nullopt;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // A backslash at the very end of the field has nothing to escape and makes the field
        // malformed.
        if (++i >= field.size()) {
            return std::nullopt;
        }
        switch (field[i]) {
            case '\\':
                bytes += '\\';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'x': {
                // Exactly two hex digits of either case must follow. "\x41" gives 'A' and skips
                // both digits, while "\x4" at the end or "\xg0" is rejected.
                const int high = i + 1 < field.size() ? hexValue(field[i + 1]) : -1;
                const int low = i + 2 < field.size() ? hexValue(field[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    return std::nullopt;
                }
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    if (raw) {
        return bytes;
    }
    // A non-raw field was written as UTF-8, so it must be valid UTF-8 before it is converted back
    // to the stored form.
    return fromFileText(bytes);
}

std::uint64_t textHash(std::string_view bytes) {
    // These are the FNV-1a 64-bit offset basis and prime. Each byte is XORed in before the
    // multiply, as FNV-1a requires.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace codelark::sync
