/*
 * Finds the items under a subtree whose name, code or remark holds a typed text, in tiers: name
 * prefix, name substring, pinyin, code, then remark, each tier ascending in display order. Without
 * an index, scanAll tests every node and reads texts from the store. With one, findIndexed lets
 * the NameTable narrow the name tests and the search index narrow the text reads after a short
 * probe in display order. HitList caps the count and notes an overflow so the search can stop
 * early. hitLine and folderPath describe a hit for display.
 */
#include "index/quick_find.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "index/name_table.h"
#include "index/pinyin.h"
#include "index/search_index.h"
#include "index/spelling_match.h"
#include "library/code_library.h"
#include "regex/byte_search.h"
#include "text/gb_text.h"

namespace codelark::index {

namespace {

// The compared slice is exactly as long as the prefix, so a find result of 0 means the whole
// prefix matches at the start.
bool startsWithIgnoringAsciiCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           text::findIgnoringAsciiCase(s.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

// Steps by text::charLength, so a multi-byte GB character counts once; this count decides
// namesOnly.
std::size_t characterCount(std::string_view gb) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < gb.size(); pos += text::charLength(gb, pos)) {
        ++count;
    }
    return count;
}

namespace {

// Texts read in display order before the index is asked: a few milliseconds.
constexpr int kProbeReads = 300;

// Takes hits up to a number and notes whether one more came.
class HitList {
public:
    explicit HitList(std::size_t most) : most_(most) {}
    bool full() const { return list_.more; }
    // A hit past the cap is not stored but sets more, so full() turns true only after one hit
    // beyond `most`: with most 2, the third add sets more and the list keeps two hits.
    void add(int item, QuickFindTier tier) {
        if (list_.hits.size() == most_) {
            list_.more = true;
        } else {
            list_.hits.push_back({item, tier});
        }
    }
    // Stops at the first overflow, since hits after it change nothing.
    void addAll(const std::vector<int>& items, QuickFindTier tier) {
        for (auto it = items.begin(); it != items.end() && !full(); ++it) {
            add(*it, tier);
        }
    }
    QuickFindList take() { return std::move(list_); }

private:
    std::size_t most_;
    QuickFindList list_;
};

struct Query {
    // gb only views the caller's text, so a Query must not outlive it; pinyin stays empty unless
    // isPinyinQuery accepts the text.
    explicit Query(std::string_view typed)
        : gb(typed),
          finder{std::string(typed), true},
          pinyin(isPinyinQuery(typed) ? text::asciiLower(typed) : ""),
          namesOnly(characterCount(typed) <= kNamesOnlyChars) {}
    std::string_view gb;
    regex::PlainFinder finder;
    std::string pinyin;  // empty: not a pinyin query
    bool namesOnly;
};

// The scan every node goes through when there is no index: also what the index must agree with.
QuickFindList scanAll(TreeModel& tree, RecordStore& store, const Query& q, int subtreeRoot,
                      std::size_t most) {
    HitList list(most);
    std::array<std::vector<int>, 3> byName;  // prefix, substring, pinyin
    std::vector<int> rest;                   // nodes left for code and remark
    const int last = tree.lastDescendant(subtreeRoot);
    // Each node lands in the first test it passes, so a prefix hit never shows again as a
    // substring or pinyin hit; a node with no name hit and a record (value > 0) waits for the text
    // passes unless namesOnly.
    for (int i = subtreeRoot + 1; i <= last; ++i) {
        const std::string& label = tree.text(i);
        if (startsWithIgnoringAsciiCase(label, q.gb)) {
            byName[0].push_back(i);
        } else if (q.finder.occursIn(label)) {
            byName[1].push_back(i);
        } else if (!q.pinyin.empty() && [&] {
                       const NamePinyin p = namePinyin(label);
                       return spellingHolds(p.initials, q.pinyin) ||
                              spellingHolds(p.full, q.pinyin);
                   }()) {
            byName[2].push_back(i);
        } else if (!q.namesOnly && tree.value(i) > 0) {
            rest.push_back(i);
        }
    }
    for (std::size_t tier = 0; tier < byName.size(); ++tier) {
        // The tier number is cast to QuickFindTier, so that enum's first three values must follow
        // byName's order.
        list.addAll(byName[tier], static_cast<QuickFindTier>(tier));
    }
    if (q.namesOnly || list.full()) {
        return list.take();
    }
    RecordStore::ReadScope lock(store);
    for (const int field : {kFieldCode, kFieldRemark}) {
        const QuickFindTier tier =
            field == kFieldCode ? QuickFindTier::Code : QuickFindTier::Remark;
        std::vector<int> left;
        for (const int i : rest) {
            if (list.full()) {
                break;
            }
            if (q.finder.occursIn(store.readText(tree.value(i), field))) {
                list.add(i, tier);
            } else {
                left.push_back(i);
            }
        }
        // Nodes whose code held the query leave rest, so the remark pass tests only the others and
        // no node is listed twice.
        rest = std::move(left);
    }
    return list.take();
}

// The items (ascending) in [first, last] not yet listed whose text the index says may hold the
// query; every such item when the index cannot tell.
std::vector<int> textCandidates(SearchIndex& index, const NameTable& names,
                                const RecordStore& store, TextColumn column, const Query& q,
                                int first, const std::vector<char>& listed) {
    std::vector<int> items;
    // nullopt means the index cannot tell; then every unlisted item with a record is returned,
    // already ascending.
    const auto ids = index.candidates(column, q.gb);
    if (!ids) {
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const int item = first + static_cast<int>(k);
            if (listed[k] == 0 && names.recordOf(item) > 0) {
                items.push_back(item);
            }
        }
        return items;
    }
    const int last = first + static_cast<int>(listed.size()) - 1;
    for (const std::int64_t id : *ids) {
        // An id whose record number no item shows maps to item 0, which lies before first
        // (subtreeRoot + 1 >= 1) and is dropped.
        const int item = names.itemOfRecord(store.recordNumberOfId(id));
        if (item >= first && item <= last && listed[static_cast<std::size_t>(item - first)] == 0) {
            items.push_back(item);
        }
    }
    // Sorted so that the text tiers list items in display order, as scanAll does.
    std::sort(items.begin(), items.end());
    return items;
}

QuickFindList findIndexed(TreeModel& tree, RecordStore& store, SearchIndex& index, const Query& q,
                          int subtreeRoot, std::size_t most) {
    HitList list(most);
    const NameTable& names = index.names(tree);
    const int first = subtreeRoot + 1;
    const int last = tree.lastDescendant(subtreeRoot);
    // Sized through max(0, ...) because a leaf's last descendant is itself, giving last = first -
    // 1 and an empty range.
    std::vector<char> listed(static_cast<std::size_t>(std::max(0, last - first + 1)), 0);
    std::array<std::vector<int>, 3> byName;  // prefix, substring, pinyin
    // Candidates may be false (folded trail bytes), so each is tested against its real label as in
    // scanAll; one that fails returns before being marked.
    names.forEachNameCandidate(q.gb, first, last, [&](int i) {
        const std::string& label = tree.text(i);
        if (startsWithIgnoringAsciiCase(label, q.gb)) {
            byName[0].push_back(i);
        } else if (q.finder.occursIn(label)) {
            byName[1].push_back(i);
        } else {
            return;
        }
        listed[static_cast<std::size_t>(i - first)] = 1;
    });
    if (!q.pinyin.empty()) {
        // Only items with no name hit yet go to the pinyin tier, matching the else-if order in
        // scanAll.
        names.forEachPinyinHit(q.pinyin, first, last, [&](int i) {
            char& seen = listed[static_cast<std::size_t>(i - first)];
            if (seen == 0) {
                byName[2].push_back(i);
                seen = 1;
            }
        });
    }
    for (std::size_t tier = 0; tier < byName.size(); ++tier) {
        list.addAll(byName[tier], static_cast<QuickFindTier>(tier));
    }
    if (q.namesOnly || list.full()) {
        return list.take();
    }
    RecordStore::ReadScope lock(store);
    for (const auto& [column, field] :
         {std::pair{TextColumn::Code, kFieldCode}, std::pair{TextColumn::Remark, kFieldRemark}}) {
        const QuickFindTier tier =
            field == kFieldCode ? QuickFindTier::Code : QuickFindTier::Remark;
        const auto test = [&, field = field](int i) {
            if (q.finder.occursIn(store.readText(names.recordOf(i), field))) {
                list.add(i, tier);
                // Marking the item keeps it out of textCandidates and out of the remark pass.
                listed[static_cast<std::size_t>(i - first)] = 1;
            }
        };
        // A text that most nodes hold fills the list from the first few nodes, sooner than the
        // index can name them all: try those first, then ask the index about the rest.
        int probed = first - 1;
        // Only real reads count toward kProbeReads; listed items and items without a record are
        // passed over. probed ends at the last item examined.
        for (int reads = 0; reads < kProbeReads && probed < last && !list.full();) {
            ++probed;
            if (listed[static_cast<std::size_t>(probed - first)] == 0 &&
                names.recordOf(probed) > 0) {
                test(probed);
                ++reads;
            }
        }
        if (list.full()) {
            break;
        }
        // Every item was probed, so the index has nothing to add for this column.
        if (probed == last) {
            continue;
        }
        for (const int i : textCandidates(index, names, store, column, q, first, listed)) {
            if (list.full()) {
                break;
            }
            // Items up to probed were already tested in the probe; later ones come ascending, so
            // the tier stays in display order.
            if (i > probed) {
                test(i);
            }
        }
    }
    return list.take();
}

}  // namespace

QuickFindList quickFindFirst(TreeModel& tree, RecordStore& store, SearchIndex* index,
                             std::string_view gbQuery, int subtreeRoot, std::size_t most) {
    // An empty query or a root outside the tree gives an empty list.
    if (gbQuery.empty() || subtreeRoot < 0 || subtreeRoot >= tree.count()) {
        return {};
    }
    const Query q(gbQuery);
    return index != nullptr ? findIndexed(tree, store, *index, q, subtreeRoot, most)
                            : scanAll(tree, store, q, subtreeRoot, most);
}

std::vector<QuickFindHit> quickFind(TreeModel& tree, RecordStore& store, SearchIndex* index,
                                    std::string_view gbQuery, int subtreeRoot) {
    // With no cap, more is never set and every hit is returned.
    return quickFindFirst(tree, store, index, gbQuery, subtreeRoot,
                          std::numeric_limits<std::size_t>::max())
        .hits;
}

HitLine hitLine(std::string_view gbText, std::string_view gbQuery) {
    HitLine out;
    const std::size_t at = text::findIgnoringAsciiCase(gbText, gbQuery);
    if (gbQuery.empty() || at == text::npos) {
        return out;
    }
    // When at == 0 this result is discarded below, since at - 1 would wrap; otherwise begin lands
    // on the line end before the hit.
    std::size_t begin = gbText.find_last_of("\r\n", at == 0 ? text::npos : at - 1);
    begin = (at == 0 || begin == std::string_view::npos) ? 0 : begin + 1;
    // Either \r or \n ends a line, so a CRLF line is shown without its \r.
    std::size_t end = gbText.find_first_of("\r\n", at + gbQuery.size());
    end = end == std::string_view::npos ? gbText.size() : end;
    // A hit that runs over a line end is shown up to that end.
    out.line = std::string(gbText.substr(begin, end - begin));
    // Text "ab\ncdX\n" with query "dx": at 4, begin 3, end 6, so line "cdX", lineStart 3, hitStart
    // 1.
    out.lineStart = begin;
    out.hitStart = at - begin;
    out.hitLength = std::min(gbQuery.size(), out.line.size() - out.hitStart);
    return out;
}

std::string folderPath(const TreeModel& tree, int itemIndex) {
    std::string path;
    // Walks up from the parent while p > 0, so neither the item nor the root appears; the
    // outermost folder comes first, as "A\B" for an item in B inside A, and an item whose parent
    // is 0 gets "".
    for (int p = tree.parentOf(itemIndex); p > 0; p = tree.parentOf(p)) {
        path = path.empty() ? tree.text(p) : tree.text(p) + "\\" + path;
    }
    return path;
}

}  // namespace codelark::index
