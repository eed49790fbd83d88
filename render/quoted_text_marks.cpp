/*
 * Turns the quote positions of one line into counted open and close marks. findQuotedTexts pairs
 * each "“" with the first "”" after it, and the open quotes before that "”" become the text's
 * nested ones. Every open quote inside a text then gets an id that is shared with all open quotes
 * whose suffix up to their own text's end has identical bytes. Up to eight open quotes are
 * compared pairwise; past that, pieces are interned. compute then walks the texts in order and
 * counts ids already seen to produce opens() and closes(). Member vectors are reused from call to
 * call.
 */
#include "render/quoted_text_marks.h"

#include <functional>

namespace codelark {

namespace {

// Marks the innermost piece of a text, which has no rest after it.
constexpr std::uint32_t kNoRest = UINT32_MAX;
// Up to this many open quotes, comparing the suffixes pairwise is cheaper than interning.
constexpr std::size_t kDirectCompareLimit = 8;

}  // namespace

std::size_t QuotedTextMarks::PieceHash::operator()(const Piece& piece) const {
    const std::size_t h = std::hash<std::string_view>{}(piece.bytes);
    return h ^ (static_cast<std::size_t>(piece.rest) * 0x9E3779B97F4A7C15ULL);
}

void QuotedTextMarks::compute(std::string_view line, const std::vector<std::size_t>& openQuotes,
                              const std::vector<std::size_t>& closeQuotes) {
    opens_.clear();
    closes_.clear();
    findQuotedTexts(openQuotes, closeQuotes);
    if (texts_.empty()) {
        return;
    }
    ids_.assign(texts_.back().lastOpen + 1, kNoRest);
    // lastOpen + 1 counts every open quote inside a text, because findQuotedTexts assigns each
    // open quote up to the last text's last one to some text.
    if (texts_.back().lastOpen + 1 <= kDirectCompareLimit) {
        assignIdsDirectly(line, openQuotes);
    } else {
        assignIdsInterned(line, openQuotes);
    }

    seen_.assign(idCount_, 0);
    for (const QuotedText& text : texts_) {
        // The quoted text is wrapped once for itself and once for each identical one before it.
        std::uint64_t total = ++seen_[ids_[text.firstOpen]];
        opens_.push_back({openQuotes[text.firstOpen], total});
        // A nested "“" starts a shorter text, so only earlier quoted texts can equal it.
        for (std::size_t i = text.firstOpen + 1; i <= text.lastOpen; ++i) {
            const std::uint64_t count = seen_[ids_[i]];
            if (count > 0) {
                opens_.push_back({openQuotes[i], count});
                total += count;
            }
        }
        closes_.push_back({text.end, total});
    }
}

void QuotedTextMarks::findQuotedTexts(const std::vector<std::size_t>& openQuotes,
                                      const std::vector<std::size_t>& closeQuotes) {
    texts_.clear();
    std::size_t open = 0;
    std::size_t close = 0;
    while (open < openQuotes.size()) {
        const std::size_t openPos = openQuotes[open];
        while (close < closeQuotes.size() && closeQuotes[close] < openPos) {
            ++close;
        }
        if (close == closeQuotes.size()) {
            return;  // an opening quote without a closing one stays unmarked
        }
        const std::size_t closePos = closeQuotes[close];
        std::size_t last = open;
        while (last + 1 < openQuotes.size() && openQuotes[last + 1] < closePos) {
            ++last;
        }
        // The + 2 steps past the closing quote's two bytes, to the gap where its spans close.
        texts_.push_back({open, last, closePos + 2});
        open = last + 1;
        ++close;
    }
}

void QuotedTextMarks::assignIdsDirectly(std::string_view line,
                                        const std::vector<std::size_t>& openQuotes) {
    idCount_ = 0;
    byId_.clear();
    for (const QuotedText& text : texts_) {
        for (std::size_t i = text.firstOpen; i <= text.lastOpen; ++i) {
            const std::string_view suffix = line.substr(openQuotes[i], text.end - openQuotes[i]);
            std::uint32_t id = 0;
            while (id < idCount_ && byId_[id] != suffix) {
                ++id;
            }
            if (id == idCount_) {
                byId_.push_back(suffix);
                ++idCount_;
            }
            ids_[i] = id;
        }
    }
    byId_.clear();  // the views point into the line
}

void QuotedTextMarks::assignIdsInterned(std::string_view line,
                                        const std::vector<std::size_t>& openQuotes) {
    idCount_ = 0;
    std::unordered_map<Piece, std::uint32_t, PieceHash> interned;
    interned.reserve(openQuotes.size());
    for (const QuotedText& text : texts_) {
        std::uint32_t rest = kNoRest;
        std::size_t pieceEnd = text.end;
        // Walking from the last nested quote back lets each piece refer to the already interned id
        // of its rest. Equal (bytes, rest) then means equal whole suffix, and each byte is hashed
        // only once per text.
        for (std::size_t i = text.lastOpen + 1; i-- > text.firstOpen;) {
            const Piece piece{line.substr(openQuotes[i], pieceEnd - openQuotes[i]), rest};
            const auto [it, inserted] = interned.try_emplace(piece, idCount_);
            if (inserted) {
                ++idCount_;
            }
            ids_[i] = it->second;
            rest = it->second;
            pieceEnd = openQuotes[i];
        }
    }
}

}  // namespace codelark
