// ECMAScript's GetSubstitution over GB18030 texts.
#include "regex/regex_replace.h"

#include "regex/utf8_mirror.h"
#include "text/gb_text.h"

namespace codelark::regex {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct MatchView {
    std::string_view text;
    const std::size_t* spans;  // 2 * (groupCount + 1) offsets
    int groupCount;

    // A group that took no part (npos) or an inverted span gives the empty view.
    std::string_view group(int g) const {
        const std::size_t start = spans[2 * g];
        const std::size_t end = spans[2 * g + 1];
        if (start == npos || end < start) {
            return {};
        }
        return text.substr(start, end - start);
    }
};

// Appends what the "$" at `i` stands for and returns the position after it.
std::size_t expandDollar(std::string& out, std::string_view r, std::size_t i, const MatchView& m,
                         const std::vector<std::pair<std::string, int>>& names) {
    // A "$" as the last character of the replacement stays literal.
    if (i + 1 >= r.size()) {
        out += '$';
        return i + 1;
    }
    const char c = r[i + 1];
    switch (c) {
        case '$':
            out += '$';
            return i + 2;
        case '&':
            out += m.group(0);
            return i + 2;
        case '`':
            // spans[0] is the start of the whole match, so "$`" is the text before it; "$'" below
            // starts at spans[1], its end.
            out += m.text.substr(0, m.spans[0]);
            return i + 2;
        case '\'':
            out += m.text.substr(m.spans[1]);
            return i + 2;
        case '<': {
            // Without named groups, "$<" stays literal and the scan resumes after it; the same
            // happens when no ">" follows.
            const std::size_t close = names.empty() ? npos : r.find('>', i + 2);
            if (close == npos) {
                out += "$<";
                return i + 2;
            }
            // The names are UTF-8 and the replacement GB18030, so the name is converted before it
            // is compared. The first entry with that name wins; an unknown name appends nothing
            // but still consumes up to ">".
            const std::string name = gbToUtf8(r.substr(i + 2, close - i - 2));
            for (const auto& named : names) {
                if (named.first == name) {
                    out += m.group(named.second);
                    break;
                }
            }
            return close + 1;
        }
        default:
            break;
    }
    // A "$" before any other character stays literal, and that character is read normally on the
    // next step.
    if (!isDigit(c)) {
        out += '$';
        return i + 1;
    }
    // Two digits when they name a group, else one digit followed by a literal digit.
    std::size_t digits = (i + 2 < r.size() && isDigit(r[i + 2])) ? 2 : 1;
    int index = c - '0';
    // With 3 groups, "$12" makes two = 12 > 3, so it becomes group 1 followed by a literal "2";
    // with 12 groups it is group 12.
    if (digits == 2) {
        const int two = index * 10 + (r[i + 2] - '0');
        if (two > m.groupCount) {
            digits = 1;
        } else {
            index = two;
        }
    }
    if (index >= 1 && index <= m.groupCount) {
        out += m.group(index);
    } else {
        // An index out of range, such as "$0" or "$7" with 3 groups, is copied verbatim together
        // with its digits.
        out.append(r.substr(i, 1 + digits));
    }
    return i + 1 + digits;
}

}  // namespace

std::string substituteMatches(std::string_view text, const std::vector<std::size_t>& spans,
                              int groupCount,
                              const std::vector<std::pair<std::string, int>>& groupNames,
                              std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    // Each match takes stride offsets: with 2 groups, 6 per match. A trailing block that is
    // shorter than a stride is ignored by the loop condition.
    const std::size_t stride = 2 * static_cast<std::size_t>(groupCount + 1);
    std::size_t copied = 0;
    for (std::size_t k = 0; k + stride <= spans.size(); k += stride) {
        const MatchView m{text, spans.data() + k, groupCount};
        // Copies the text between the end of the previous match and this one's start, which relies
        // on the matches being ascending and not overlapping.
        out.append(text.substr(copied, m.spans[0] - copied));
        for (std::size_t i = 0; i < replacement.size();) {
            if (replacement[i] == '$') {
                i = expandDollar(out, replacement, i, m, groupNames);
            } else {
                // Copies whole characters as text::charLength measures them, so a byte inside a
                // multibyte character is never tested as "$".
                const std::size_t len = text::charLength(replacement, i);
                out.append(replacement.substr(i, len));
                i += len;
            }
        }
        // The next gap, or the final tail, starts at this match's end.
        copied = m.spans[1];
    }
    // With no matches, this returns the whole text unchanged.
    out.append(text.substr(copied));
    return out;
}

}  // namespace codelark::regex
