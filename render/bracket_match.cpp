/*
 * Finds the partner of a parenthesis or of a curly double quote at a byte offset in one line,
 * using the styler's runs to tell code from quoted text and comments. The runs become spans with
 * byte positions, and each lookup checks the style of the span under a position. Parentheses count
 * depth and skip any that lie in quoted or comment spans; quotes do not nest, so they pair by a
 * plain search for the opposite quote. No result means there is no bracket at that offset or it is
 * not to be matched; a BracketMatch without a partner means the bracket is unpaired.
 */
#include "render/bracket_match.h"

#include <vector>

namespace codelark {

namespace {

// The quotes are compared as byte sequences of three bytes each.
constexpr std::string_view kOpenQuote = "\xE2\x80\x9C";   // “
constexpr std::string_view kCloseQuote = "\xE2\x80\x9D";  // ”

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    LineStyle style = LineStyle::Text;
};

// Spans are laid end to end from offset 0 in run order; a position beyond the last run has no span
// and counts as not code.
std::vector<Span> spansOf(const LineStyler& styler, std::string_view line) {
    std::vector<Span> spans;
    std::size_t at = 0;
    for (const StyleRun& run : styler.style(line)) {
        spans.push_back({at, at + run.length, run.style});
        at += run.length;
    }
    return spans;
}

const Span* spanAt(const std::vector<Span>& spans, std::size_t at) {
    for (const Span& span : spans) {
        if (at >= span.start && at < span.end) {
            return &span;
        }
    }
    return nullptr;
}

bool isCode(const std::vector<Span>& spans, std::size_t at) {
    const Span* span = spanAt(spans, at);
    return span != nullptr && span->style != LineStyle::Quoted && span->style != LineStyle::Comment;
}

// Walks forward from "(" or backward from ")". The starting bracket sets the depth to 1, so for
// "(a(b))" at 0 the depth goes 1, 2, 1, 0 and returns 5.
std::optional<std::size_t> matchParenthesis(const std::vector<Span>& spans, std::string_view line,
                                            std::size_t at) {
    const bool forward = line[at] == '(';
    int depth = 0;
    for (std::size_t i = at;; forward ? ++i : --i) {
        if ((line[i] == '(' || line[i] == ')') && isCode(spans, i)) {
            depth += (line[i] == '(') == forward ? 1 : -1;
            if (depth == 0) {
                return i;
            }
        }
        // Reaching either end of the line while the depth is still above 0 gives no partner.
        if ((forward && i + 1 >= line.size()) || (!forward && i == 0)) {
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<BracketMatch> matchBracket(const LineStyler& styler, std::string_view line,
                                         std::size_t at) {
    if (at >= line.size()) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(at);
    const bool parenthesis = line[at] == '(' || line[at] == ')';
    const bool open = rest.substr(0, kOpenQuote.size()) == kOpenQuote;
    const bool close = rest.substr(0, kCloseQuote.size()) == kCloseQuote;
    if (!parenthesis && !open && !close) {
        return std::nullopt;
    }
    const std::vector<Span> spans = spansOf(styler, line);
    if (parenthesis) {
        // A parenthesis inside quoted text or a comment gets no result at all.
        if (!isCode(spans, at)) {
            return std::nullopt;
        }
        return BracketMatch{at, matchParenthesis(spans, line, at)};
    }
    // Quotes do not nest: an opening quote pairs with the next closing one, and back.
    const Span* span = spanAt(spans, at);
    if (span == nullptr || span->style == LineStyle::Comment) {
        return std::nullopt;
    }
    if (span->style != LineStyle::Quoted) {
        return BracketMatch{at, std::nullopt};  // a quote never closed, or never opened
    }
    // A closing quote searches backward from at - 1, so the opening quote before it is found; at 0
    // there is nothing before it.
    const std::size_t partner =
        open ? line.find(kCloseQuote, at + kOpenQuote.size())
             : (at == 0 ? std::string_view::npos : line.rfind(kOpenQuote, at - 1));
    if (partner == std::string_view::npos) {
        return BracketMatch{at, std::nullopt};
    }
    return BracketMatch{at, partner};
}

}  // namespace codelark
