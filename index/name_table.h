#pragma once
// Every tree item's name and pinyin laid out in two flat buffers in display order, so that a
// quick-find keystroke looks for the typed text in one pass over a megabyte or two instead of
// visiting a hundred thousand tree nodes and hash entries.
//
// The name buffer holds each label with ASCII letters folded to lower case, which can fold the
// trail byte of a double-byte character too: a place found there only says the item may hold the
// text, and the caller's own test decides. The pinyin buffer holds "initials|full" per item,
// ASCII only, with brackets for characters of several readings (spelling_match.h), so what is
// found there is a hit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "index/pinyin.h"

namespace codelark {
class TreeModel;
}

namespace codelark::index {

class NameTable final {
public:
    using PinyinSource = std::function<const NamePinyin&(const std::string& gbName)>;

    /// Brings the table in line with the tree; costs nothing while the tree is unchanged.
    void refresh(const TreeModel& tree, const PinyinSource& pinyinOf);
    /// Forgets everything (the tree or the library went away).
    void clear();

    /// Items in [first, last], ascending, whose name may hold `gbText` (ASCII letters in either
    /// case), and maybe some that do not.
    void forEachNameCandidate(std::string_view gbText, int first, int last,
                              const std::function<void(int item)>& visit) const;
    /// Items in [first, last], ascending, whose pinyin initials or full pinyin hold `lowerText`
    /// (ASCII letters and digits) for some choice of readings.
    void forEachPinyinHit(std::string_view lowerText, int first, int last,
                          const std::function<void(int item)>& visit) const;

    /// The item that shows a record number (0 when no item does).
    int itemOfRecord(int recordNumber) const;
    /// The record number an item shows (0 for folders without one and the root).
    int recordOf(int item) const;

private:
    static void forEachIn(const std::string& buffer, const std::vector<std::uint32_t>& starts,
                          std::string_view text, int first, int last,
                          const std::function<void(int item)>& visit);

    const TreeModel* tree_ = nullptr;
    unsigned long long version_ = 0;
    std::string names_;
    std::string labels_;                     // the names as they are, at the same places
    std::vector<std::uint32_t> nameStarts_;  // per item, and one past the last
    std::string pinyin_;
    std::vector<std::uint32_t> pinyinStarts_;
    std::vector<int> records_;       // per item
    std::vector<int> itemOfRecord_;  // per record number
};

}  // namespace codelark::index
