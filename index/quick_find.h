#pragma once
// Quick find: every node whose name, pinyin, code or remark holds what the user typed, listed in
// the order of how well it matches: names that start with the text, names that hold it, names
// whose pinyin initials or full pinyin hold it (for any reading of each character), then code,
// then remark; within each group in the tree's display order. Plain text only, ASCII letters in
// either case. A text of one or two characters looks at names and pinyin only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace codelark {
class RecordStore;
class TreeModel;
}  // namespace codelark

namespace codelark::index {

class SearchIndex;

enum class QuickFindTier : int { NamePrefix, NameSubstring, Pinyin, Code, Remark };

struct QuickFindHit {
    int itemIndex = -1;
    QuickFindTier tier = QuickFindTier::NamePrefix;
    bool operator==(const QuickFindHit&) const = default;
};

/// How many rows the quick-find box lists at first, and adds each time the user scrolls to the
/// end: many more than fit, few enough that a word in every node is listed at once.
inline constexpr std::size_t kQuickFindRows = 200;

/// Queries of at most this many characters look at names and pinyin only.
inline constexpr std::size_t kNamesOnlyChars = 2;

/// The hits among the items below `subtreeRoot` (0: the whole library; the item itself is not
/// searched). With an index the names are looked up in its name table, and the code and remark
/// are read only for the nodes the index names when it is ready; without one (nullptr) every
/// node's texts are read.
std::vector<QuickFindHit> quickFind(TreeModel& tree, RecordStore& store, SearchIndex* index,
                                    std::string_view gbQuery, int subtreeRoot = 0);

/// The first hits of quickFind(), at most `most`: a list that shows a screenful needs only the
/// texts of the nodes it shows to be read. `more` tells whether further hits follow.
struct QuickFindList {
    std::vector<QuickFindHit> hits;
    bool more = false;
};
QuickFindList quickFindFirst(TreeModel& tree, RecordStore& store, SearchIndex* index,
                             std::string_view gbQuery, int subtreeRoot, std::size_t most);

/// The line (without its line end) of `gbText` that holds the first occurrence of `gbQuery`
/// (ASCII letters in either case), where the line starts in the text and where in the line the
/// hit stands. Empty when none.
struct HitLine {
    std::string line;
    std::size_t lineStart = 0;
    std::size_t hitStart = 0;
    std::size_t hitLength = 0;
};
HitLine hitLine(std::string_view gbText, std::string_view gbQuery);

/// The labels of an item's folders from the top down, joined by "\" (the root item left out).
std::string folderPath(const TreeModel& tree, int itemIndex);

/// The number of characters of a GB18030 text.
std::size_t characterCount(std::string_view gb);

}  // namespace codelark::index
