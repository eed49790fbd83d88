#include "render/exporter_dialect.h"

#include "language/line_keywords.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

using language::LineKeyword;

constexpr std::string_view kCommentStart = " '";
constexpr std::string_view kCommentPrefix = " ' ";
constexpr std::string_view kIndent = "    ";

std::string_view firstWord(std::string_view s) {
    const std::size_t blank = s.find(' ');
    return blank == std::string_view::npos ? s : s.substr(0, blank);
}

// For each line, the index of the first line at or after it that begins with `prefix` (the
// line count when none does), so that every look-ahead is one lookup.
std::vector<std::size_t> nextLineStartingWith(const std::vector<std::string_view>& lines,
                                              std::string_view prefix) {
    std::vector<std::size_t> next(lines.size() + 1, lines.size());
    for (std::size_t i = lines.size(); i-- > 0;) {
        next[i] = text::startsWith(lines[i], prefix) ? i : next[i + 1];
    }
    return next;
}

class DialectRewriter final {
public:
    DialectRewriter(const std::vector<std::string_view>& lines, std::string& out)
        : lines_(lines),
          out_(out),
          nextWindow_(nextLineStartingWith(lines, GB("窗口 "))),
          nextLeftEdge_(nextLineStartingWith(lines, GB("    左边 = "))) {}

    void run() {
        for (std::size_t i = 0; i < lines_.size();) {
            i = rewriteFrom(i);
        }
    }

private:
    // Rewrites the line at `i` (with the lines that belong to it) and returns the next one.
    std::size_t rewriteFrom(std::size_t i) {
        const std::string_view line = lines_[i];
        if (text::startsWith(line, GB("窗口 "))) {
            inHeader_ = false;
            return skipWindow(i);
        }
        if (line == GB(" ' 所需要的支持库：")) {
            return writeLibraries(i + 1);
        }
        // The exporter writes a data type's line without its dot.
        const std::string_view dataType =
            std::string_view(language::linePrefix(LineKeyword::dataType)).substr(1);
        if (inHeader_ && (text::startsWith(line, ".") || text::startsWith(line, dataType))) {
            inHeader_ = false;
        }
        if (inHeader_) {
            // Values of the file header that run over several lines lose their comment mark.
            if (!line.empty() && !text::startsWith(line, kCommentStart)) {
                out_.append(kCommentPrefix);
            }
            endLine(line);
        } else if (text::startsWith(line, dataType)) {
            out_.append(".");
            endLine(line);
        } else if (text::startsWith(line, language::linePrefix(LineKeyword::subroutine)) ||
                   text::startsWith(line, language::linePrefix(LineKeyword::dllCommand))) {
            writeWithoutVoidType(line);
        } else if (text::startsWith(line, language::linePrefix(LineKeyword::constant))) {
            return writeConstant(i);
        } else {
            endLine(line);
        }
        return i + 1;
    }

    // A window's definition is no code: its line, its remark lines up to the first property,
    // and the indented properties (with its controls') are left out.
    std::size_t skipWindow(std::size_t i) {
        const std::size_t leftEdge = nextLeftEdge_[i + 1];
        if (leftEdge >= nextWindow_[i + 1]) {
            return i + 1;
        }
        std::size_t next = leftEdge + 1;
        while (next < lines_.size() && text::startsWith(lines_[next], kIndent)) {
            ++next;
        }
        return next;
    }

    // The comment list of required libraries, " ' KEY GUID VERSION NAME", becomes the
    // environment's ".支持库 KEY" lines.
    std::size_t writeLibraries(std::size_t i) {
        for (; i < lines_.size() && text::startsWith(lines_[i], kCommentPrefix); ++i) {
            const std::string_view key = firstWord(lines_[i].substr(kCommentPrefix.size()));
            if (!key.empty()) {
                out_.append(language::libraryPrefix());
                endLine(key);
            }
        }
        return i;
    }

    void writeWithoutVoidType(std::string_view line) {
        const std::size_t comma = text::find(line, ",");
        const std::string& voidType = GB(" 空白型,");
        if (comma != text::npos && line.substr(comma + 1).starts_with(voidType)) {
            out_.append(line.substr(0, comma + 1));
            out_.append(" ");
            endLine(line.substr(comma + voidType.size()));
        } else {
            endLine(line);
        }
    }

    // A text constant whose value holds line breaks continues up to the line that closes the
    // value; it becomes one line with a blank for each break.
    std::size_t writeConstant(std::size_t i) {
        const std::string_view line = lines_[i];
        const std::size_t open = text::find(line, GB("\"“"));
        if (open == text::npos || text::find(line, GB("”\""), open + 2) != text::npos ||
            noCloseLater_) {
            endLine(line);
            return i + 1;
        }
        std::size_t close = i + 1;
        while (close < lines_.size() && !text::contains(lines_[close], GB("”\""))) {
            ++close;
        }
        if (close == lines_.size()) {
            noCloseLater_ = true;  // no later constant needs to look again
            endLine(line);
            return i + 1;
        }
        for (std::size_t j = i; j < close; ++j) {
            out_.append(lines_[j]);
            out_.append(" ");
        }
        endLine(lines_[close]);
        return close + 1;
    }

    void endLine(std::string_view line) {
        out_.append(line);
        out_.append("\n");
    }

    const std::vector<std::string_view>& lines_;
    std::string& out_;
    std::vector<std::size_t> nextWindow_;
    std::vector<std::size_t> nextLeftEdge_;
    bool inHeader_ = true;
    bool noCloseLater_ = false;
};

}  // namespace

bool isExporterDialect(const std::vector<std::string_view>& lines) {
    return !lines.empty() && text::startsWith(lines[0], GB(" ' 文件类型："));
}

void rewriteExporterDialect(std::vector<std::string_view>& lines, std::string& storage) {
    storage.clear();
    std::size_t size = 0;
    for (const std::string_view line : lines) {
        size += line.size() + 4;
    }
    storage.reserve(size);
    DialectRewriter(lines, storage).run();

    // Every rewritten line ends with "\n", and no line holds one.
    lines.clear();
    const std::string_view all = storage;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace codelark
