#include "render/statement_row.h"

#include <algorithm>

#include "render/gb_scan.h"
#include "render/html_blocks.h"
#include "render/html_escape.h"
#include "render/large_buffer.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// The Chinese quotes: "“" is A1 B0, "”" is A1 B1.
constexpr char kQuoteLead = '\xA1';
constexpr char kOpenQuoteTrail = '\xB0';
constexpr char kCloseQuoteTrail = '\xB1';

// Appends s[from, to) with every blank (at a character boundary) written as "&nbsp;".
void appendWithNbsp(std::string& out, std::string_view s, std::size_t from, std::size_t to) {
    std::size_t run = from;
    for (std::size_t i = from; i < to;) {
        if (s[i] == ' ') {
            out.append(s.substr(run, i - run));
            out.append(html::kNbsp);
            run = ++i;
            continue;
        }
        i += charLengthAt(s, i);
    }
    out.append(s.substr(run, to - run));
}

// A text repeated k times is wrapped up to k times, so the counts can be large.
void appendRepeated(std::string& out, std::string_view piece, std::uint64_t count) {
    if (count == 0) {
        return;
    }
    ensureRoom(out, out.size() + piece.size() * count);
    const std::size_t start = out.size();
    out.append(piece);
    // Double the copies already written; the room is there, so nothing moves meanwhile.
    for (std::uint64_t done = 1; done < count;) {
        const std::uint64_t more = std::min(done, count - done);
        out.append(out.data() + start, more * piece.size());
        done += more;
    }
}

}  // namespace

bool StatementRow::append(std::string_view line, const std::vector<std::string>& flowKeywords,
                          std::string& out, DotLineWithoutKeyword withoutKeyword) {
    escaped_.clear();
    appendHtmlEscaped(escaped_, line);
    const std::string_view s = escaped_;
    const std::string_view trimmed = text::trimBlanksLeft(s);

    if (text::startsWith(trimmed, "'") || text::startsWith(trimmed, ".'")) {
        // A comment line is green as a whole, indentation included, and shows its quoted
        // texts as written.
        out.append(html::kCodeRowOpen);
        out.append(html::kCommentColour);
        appendWithNbsp(out, s, 0, s.size());
        out.append(html::kFontEnd);
        out.append(html::kCodeRowClose);
        return true;
    }

    const bool flowLine = text::startsWith(trimmed, ".");
    scan(flowLine, flowKeywords);
    if (flowLine && keywords_.empty() && withoutKeyword == DotLineWithoutKeyword::refused) {
        return false;
    }
    marks_.compute(s, openQuotes_, closeQuotes_);
    // Blanks widen sixfold; the marks make their own room.
    ensureRoom(out, out.size() + 6 * s.size() + 64);

    out.append(html::kCodeRowOpen);
    if (!hasApostrophe_) {
        appendCode(s.size(), s.size(), out);
    } else {
        // The code part ends with the apostrophe; the comment after it shows as written.
        appendCode(lastApostrophe_ + 1, lastApostrophe_, out);
        out.append(html::kCommentColour);
        appendWithNbsp(out, s, lastApostrophe_ + 1, s.size());
        out.append(html::kFontEnd);
    }
    out.append(html::kCodeRowClose);
    return true;
}

void StatementRow::scan(bool flowLine, const std::vector<std::string>& flowKeywords) {
    const std::string_view s = escaped_;
    openQuotes_.clear();
    closeQuotes_.clear();
    keywords_.clear();
    hasApostrophe_ = false;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t length = charLengthAt(s, pos);
        if (length == 2 && s[pos] == kQuoteLead) {
            if (s[pos + 1] == kOpenQuoteTrail) {
                openQuotes_.push_back(pos);
            } else if (s[pos + 1] == kCloseQuoteTrail) {
                closeQuotes_.push_back(pos);
            }
        } else if (s[pos] == '\'') {
            lastApostrophe_ = pos;
            hasApostrophe_ = true;
        } else if (flowLine && s[pos] == '.') {
            // No keyword is a prefix of another, so at most one matches here.
            for (const std::string& keyword : flowKeywords) {
                if (s.compare(pos, keyword.size(), keyword) == 0) {
                    keywords_.push_back({pos, keyword.size()});
                    break;
                }
            }
        }
        pos += length;
    }
}

void StatementRow::appendCode(std::size_t end, std::size_t lastGap, std::string& out) const {
    const std::string_view s = escaped_;
    const auto& opens = marks_.opens();
    const auto& closes = marks_.closes();
    std::size_t nextOpen = 0;
    std::size_t nextClose = 0;
    std::size_t nextKeyword = 0;  // the next keyword to open
    std::size_t keywordEnd = std::string_view::npos;
    std::size_t copied = 0;
    while (true) {
        std::size_t gap = std::string_view::npos;
        if (nextClose < closes.size()) {
            gap = std::min(gap, closes[nextClose].gap);
        }
        if (nextOpen < opens.size()) {
            gap = std::min(gap, opens[nextOpen].pos);
        }
        if (nextKeyword < keywords_.size()) {
            gap = std::min(gap, keywords_[nextKeyword].pos);
        }
        gap = std::min(gap, keywordEnd);
        if (gap == std::string_view::npos || gap > lastGap) {
            break;
        }
        appendWithNbsp(out, s, copied, gap);
        copied = gap;
        // At one gap: quoted texts closing, a keyword closing, a keyword opening (its dot is
        // not shown), quoted texts opening.
        while (nextClose < closes.size() && closes[nextClose].gap == gap) {
            appendRepeated(out, html::kFontEnd, closes[nextClose++].count);
        }
        if (keywordEnd == gap) {
            out.append(html::kFontEnd);
            keywordEnd = std::string_view::npos;
        }
        if (nextKeyword < keywords_.size() && keywords_[nextKeyword].pos == gap) {
            out.append(html::kKeywordColour);
            keywordEnd = gap + keywords_[nextKeyword].length;
            copied = gap + 1;
            ++nextKeyword;
        }
        while (nextOpen < opens.size() && opens[nextOpen].pos == gap) {
            appendRepeated(out, html::kQuoteColour, opens[nextOpen++].count);
        }
    }
    appendWithNbsp(out, s, copied, end);
}

}  // namespace codelark
