#include "render/html_escape.h"

#include "render/gb_scan.h"

namespace codelark {

void appendHtmlEscaped(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            default:
                continue;
        }
        out.append(text.substr(start, i - start));
        out.append(entity);
        start = i + 1;
    }
    out.append(text.substr(start));
}

void appendSourceBoxText(std::string& out, std::string_view text) {
    // One pass: escaping only widens bytes that never lead a character or serve as the digit
    // of a four-byte one, so the quotes sit at the same character boundaries before and after.
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = charLengthAt(text, pos);
        std::string_view entity;
        if (length == 2 && text[pos] == '\xA1' && text[pos + 1] == '\xB0') {
            entity = "&ldquo;";
        } else if (length == 2 && text[pos] == '\xA1' && text[pos + 1] == '\xB1') {
            entity = "&rdquo;";
        }
        if (!entity.empty()) {
            appendHtmlEscaped(out, text.substr(start, pos - start));
            out.append(entity);
            start = pos + length;
        }
        pos += length;
    }
    appendHtmlEscaped(out, text.substr(start));
}

std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendHtmlEscaped(out, text);
    return out;
}

}  // namespace codelark
