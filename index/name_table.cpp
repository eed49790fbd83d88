/*
 * Builds and searches the flat buffers. refresh lays each item's folded name, raw label and pinyin
 * end to end, each closed by kItemEnd, and keeps one start offset per item plus one past the last,
 * so item i spans [starts[i], starts[i+1]). The find methods search a buffer cut at the end of
 * `last` and map each place found back to its item by walking the start offsets forward, visiting
 * each item at most once. records_ and itemOfRecord_ map item to record number and back, with 0
 * standing for none in both directions.
 */
#include "index/name_table.h"

#include <algorithm>

#include "index/spelling_match.h"
#include "library/tree_model.h"

namespace codelark::index {

namespace {

// Between two items' texts: never part of a pinyin query, nor of a name shown in the tree.
constexpr char kItemEnd = '\n';
// Splits one item's pinyin span into its two forms: initials "qw" and full "quwen" are stored as
// "qw|quwen\n".
constexpr char kFormsBetween = '|';

// Only bytes 'A'..'Z' change and the output has the same length as the input, so offsets in names_
// line up with those in labels_.
void appendFolded(std::string& out, std::string_view gb) {
    for (const char c : gb) {
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

}  // namespace

// tree_ goes back to null, so the next refresh rebuilds even for the same tree and version.
void NameTable::clear() {
    tree_ = nullptr;
    version_ = 0;
    names_.clear();
    labels_.clear();
    nameStarts_.clear();
    pinyin_.clear();
    pinyinStarts_.clear();
    records_.clear();
    itemOfRecord_.clear();
}

void NameTable::refresh(const TreeModel& tree, const PinyinSource& pinyinOf) {
    if (tree_ == &tree && version_ == tree.contentVersion()) {
        return;
    }
    // A name still at its place keeps the pinyin it had, read in order from the last table instead
    // of looked up: after a rename only the one name is spelled again.
    const std::string oldLabels = std::move(labels_);
    const std::vector<std::uint32_t> oldStarts = std::move(nameStarts_);
    const std::string oldPinyin = std::move(pinyin_);
    const std::vector<std::uint32_t> oldPinyinStarts = std::move(pinyinStarts_);
    // An item counts as unchanged only when both old start lists reach item+1 and its old label,
    // cut before the item end, equals the new one; old starts {0,3,5} give item 0 the 2 bytes at
    // offset 0.
    const auto unchanged = [&](std::size_t item, const std::string& label) {
        return item + 1 < oldStarts.size() && item + 1 < oldPinyinStarts.size() &&
               std::string_view(oldLabels).substr(
                   oldStarts[item], oldStarts[item + 1] - oldStarts[item] - 1) == label;
    };
    // Empties the moved-from members before they are refilled; the old copies above are left as
    // they are.
    clear();
    tree_ = &tree;
    version_ = tree.contentVersion();
    const int count = tree.count();
    // One start per item, plus the closing one pushed after the loop.
    nameStarts_.reserve(static_cast<std::size_t>(count) + 1);
    pinyinStarts_.reserve(static_cast<std::size_t>(count) + 1);
    records_.reserve(static_cast<std::size_t>(count));
    int mostRecord = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& label = tree.text(i);
        nameStarts_.push_back(static_cast<std::uint32_t>(names_.size()));
        appendFolded(names_, label);
        names_ += kItemEnd;
        labels_ += label;
        labels_ += kItemEnd;
        pinyinStarts_.push_back(static_cast<std::uint32_t>(pinyin_.size()));
        const auto item = static_cast<std::size_t>(i);
        // The copied span includes the old item end, so an unchanged item's pinyin is taken whole.
        if (unchanged(item, label)) {
            pinyin_.append(oldPinyin, oldPinyinStarts[item],
                           oldPinyinStarts[item + 1] - oldPinyinStarts[item]);
        } else {
            // Item 0 is the root; it gets only its item end, so no pinyin query lands on it.
            if (i > 0) {
                const NamePinyin& p = pinyinOf(label);
                pinyin_ += p.initials;
                pinyin_ += kFormsBetween;
                pinyin_ += p.full;
            }
            pinyin_ += kItemEnd;
        }
        records_.push_back(tree.value(i));
        mostRecord = std::max(mostRecord, tree.value(i));
    }
    nameStarts_.push_back(static_cast<std::uint32_t>(names_.size()));
    pinyinStarts_.push_back(static_cast<std::uint32_t>(pinyin_.size()));
    // Indexed directly by record number, so the size is the largest number plus one; numbers that
    // no item shows stay 0.
    itemOfRecord_.assign(static_cast<std::size_t>(mostRecord) + 1, 0);
    // Starting at 1 keeps the root out; when two items show the same record number, the later item
    // wins.
    for (int i = 1; i < count; ++i) {
        if (records_[static_cast<std::size_t>(i)] > 0) {
            itemOfRecord_[static_cast<std::size_t>(records_[static_cast<std::size_t>(i)])] = i;
        }
    }
}

void NameTable::forEachIn(const std::string& buffer, const std::vector<std::uint32_t>& starts,
                          std::string_view text, int first, int last,
                          const std::function<void(int item)>& visit) {
    // last + 1 must index the closing start offset, else nothing is visited.
    if (text.empty() || first < 0 || last + 1 >= static_cast<int>(starts.size()) || first > last) {
        return;
    }
    // The view ends where item last+1 begins, so no place found lies past `last`.
    const std::string_view all(buffer.data(), starts[static_cast<std::size_t>(last) + 1]);
    std::size_t pos = starts[static_cast<std::size_t>(first)];
    int item = first;
    while (item <= last) {
        const std::size_t at = all.find(text, pos);
        if (at == std::string_view::npos) {
            return;
        }
        // Names "ab\nc\n" with starts {0,3,5} and a place at 3 move item from 0 to 1, since
        // starts[1] = 3 <= 3 and starts[2] = 5 > 3.
        while (starts[static_cast<std::size_t>(item) + 1] <= at) {
            ++item;
        }
        visit(item);
        // One visit per item: go on with the next one.
        pos = starts[static_cast<std::size_t>(item) + 1];
        ++item;
    }
}

void NameTable::forEachNameCandidate(std::string_view gbText, int first, int last,
                                     const std::function<void(int item)>& visit) const {
    // Folded byte by byte, as the names are.
    std::string folded;
    appendFolded(folded, gbText);
    forEachIn(names_, nameStarts_, folded, first, last, visit);
}

void NameTable::forEachPinyinHit(std::string_view lowerText, int first, int last,
                                 const std::function<void(int item)>& visit) const {
    // Same guard and walk as forEachIn, with SpellingFinder in place of a plain find so that
    // bracketed readings can match.
    if (lowerText.empty() || first < 0 || last + 1 >= static_cast<int>(pinyinStarts_.size()) ||
        first > last) {
        return;
    }
    // Both separators end a spelling, so no place found runs from one item into the next.
    const SpellingFinder finder(lowerText);
    const std::string_view all(pinyin_.data(), pinyinStarts_[static_cast<std::size_t>(last) + 1]);
    std::size_t pos = pinyinStarts_[static_cast<std::size_t>(first)];
    int item = first;
    while (item <= last) {
        const std::size_t at = finder.findIn(all, pos);
        if (at == std::string_view::npos) {
            return;
        }
        while (pinyinStarts_[static_cast<std::size_t>(item) + 1] <= at) {
            ++item;
        }
        visit(item);
        pos = pinyinStarts_[static_cast<std::size_t>(item) + 1];
        ++item;
    }
}

// A record number of 0 or below, or past the table, gives 0, the root's item, which never shows a
// record.
int NameTable::itemOfRecord(int recordNumber) const {
    return recordNumber > 0 && recordNumber < static_cast<int>(itemOfRecord_.size())
               ? itemOfRecord_[static_cast<std::size_t>(recordNumber)]
               : 0;
}

// An item outside the table gives 0 as well.
int NameTable::recordOf(int item) const {
    return item >= 0 && item < static_cast<int>(records_.size())
               ? records_[static_cast<std::size_t>(item)]
               : 0;
}

}  // namespace codelark::index
