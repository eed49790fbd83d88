#pragma once
// Fast searches over the raw bytes of GB18030 texts, for the scans that look at every node.
//
// ByteSearcher finds a byte string anywhere (also inside a multi-byte character), with ASCII
// letters optionally compared regardless of case: a quick way to rule a text out.
// PlainFinder gives exactly the answer of text::find / text::findIgnoringAsciiCase (occurrences
// start at character boundaries only; multi-byte characters compare exactly), only faster.

#include <cstddef>
#include <string>
#include <string_view>

namespace codelark::regex {

class ByteSearcher final {
public:
    ByteSearcher(std::string needle, bool ignoreAsciiCase);

    /// First position at or after `from` where the needle's bytes stand, or npos. An empty needle
    /// is found at `from` (when from <= size).
    std::size_t find(std::string_view haystack, std::size_t from = 0) const;

    const std::string& needle() const { return needle_; }
    bool ignoresCase() const { return ignoreCase_; }

private:
    bool matchesAt(const unsigned char* h, std::size_t pos) const;

    std::string needle_;  // ASCII letters in lower case when ignoring case
    bool ignoreCase_;
    // The needle's byte that is likely rarest in the texts: the scan looks for it first.
    std::size_t rareIndex_ = 0;
    bool rareIsLetter_ = false;
};

class PlainFinder final {
public:
    PlainFinder(std::string needle, bool ignoreAsciiCase);

    /// Whether the needle occurs in the haystack at a character boundary.
    bool occursIn(std::string_view haystack) const;

private:
    bool isCharBoundary(std::string_view haystack, std::size_t pos) const;
    bool equalAt(std::string_view haystack, std::size_t pos) const;

    std::string needle_;  // as given
    ByteSearcher searcher_;
};

}  // namespace codelark::regex
