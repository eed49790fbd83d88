#pragma once
// One statement line as a row of the code table: indentation as non-breaking spaces, flow
// keywords blue, quoted texts teal, comments green, the rest black. Linear in the line and
// the row it writes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/quoted_text_marks.h"

namespace codelark {

class StatementRow final {
public:
    /// What a line that begins with "." but holds no flow keyword is.
    enum class DotLineWithoutKeyword { refused, plainStatement };

    /// Appends the row of `line` to `out`. A line whose trimmed form begins with "." must hold
    /// one of `flowKeywords`; when it does not, it is either refused (nothing is appended and
    /// the result is false) or shown as a plain statement.
    bool append(std::string_view line, const std::vector<std::string>& flowKeywords,
                std::string& out,
                DotLineWithoutKeyword withoutKeyword = DotLineWithoutKeyword::refused);

private:
    struct Keyword {
        std::size_t pos;
        std::size_t length;
    };

    void scan(bool flowLine, const std::vector<std::string>& flowKeywords);
    void appendCode(std::size_t end, std::size_t lastGap, std::string& out) const;

    // Buffers kept between lines so that a long text does not allocate per line.
    std::string escaped_;
    std::vector<std::size_t> openQuotes_;
    std::vector<std::size_t> closeQuotes_;
    std::vector<Keyword> keywords_;
    std::size_t lastApostrophe_ = 0;
    bool hasApostrophe_ = false;
    QuotedTextMarks marks_;
};

}  // namespace codelark
