#pragma once
// Where the teal spans of quoted texts open and close in a statement line.
//
// The IDE's layout, which pages keep byte for byte, marks quoted texts by taking them one after
// another from the left and wrapping, from each one's position to the end of the line, every
// occurrence of the same text, so that the k-th repeat of a text ends up wrapped k times. Done that
// way the work grows with the square of the line. The same spans follow from counting instead: each
// quoted text (from a "“" to the first "”" after it) is wrapped once for every earlier-or-same
// quoted text of the scan with identical bytes, and so is every "“" nested inside one (its suffix
// up to the "”"). Equal suffixes are found by interning each one as (bytes up to the next "“", id
// of the rest).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codelark {

class QuotedTextMarks final {
public:
    /// Teal spans that open right before the "“" at byte `pos` (count > 0).
    struct Open {
        std::size_t pos;
        std::uint64_t count;
    };
    /// Spans that close right after a "”", at the gap `gap` behind it (count > 0).
    struct Close {
        std::size_t gap;
        std::uint64_t count;
    };

    /// Computes the spans of `line` from the byte positions of its "“" and "”" characters
    /// (character boundaries, ascending).
    void compute(std::string_view line, const std::vector<std::size_t>& openQuotes,
                 const std::vector<std::size_t>& closeQuotes);

    const std::vector<Open>& opens() const { return opens_; }
    const std::vector<Close>& closes() const { return closes_; }

private:
    struct QuotedText {
        std::size_t firstOpen;  // index into the open quotes
        std::size_t lastOpen;   // last open quote before its closing quote
        std::size_t end;        // gap behind the closing quote
    };
    struct Piece {
        std::string_view bytes;
        std::uint32_t rest;
        bool operator==(const Piece& other) const {
            return rest == other.rest && bytes == other.bytes;
        }
    };
    struct PieceHash {
        std::size_t operator()(const Piece& piece) const;
    };

    void findQuotedTexts(const std::vector<std::size_t>& openQuotes,
                         const std::vector<std::size_t>& closeQuotes);
    void assignIdsDirectly(std::string_view line, const std::vector<std::size_t>& openQuotes);
    void assignIdsInterned(std::string_view line, const std::vector<std::size_t>& openQuotes);

    std::vector<QuotedText> texts_;
    std::vector<std::uint32_t> ids_;  // per open quote inside a quoted text
    std::uint32_t idCount_ = 0;
    std::vector<std::string_view> byId_;  // the suffixes compared pairwise, by id
    std::vector<std::uint64_t> seen_;
    std::vector<Open> opens_;
    std::vector<Close> closes_;
};

}  // namespace codelark
