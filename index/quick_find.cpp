#include "index/quick_find.h"

#include <array>
#include <optional>

#include "index/pinyin.h"
#include "index/search_index.h"
#include "library/code_library.h"
#include "library/current_record_guard.h"
#include "search/byte_search.h"
#include "text/gb_text.h"

namespace codelark::index {

namespace {

bool startsWithIgnoringAsciiCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           text::findIgnoringAsciiCase(s.substr(0, prefix.size()), prefix) == 0;
}

// Record numbers (by number) that the index names for a column; nullopt: every record.
std::optional<std::vector<char>> candidateRecords(SearchIndex* index, const RecordStore& store,
                                                  TextColumn column, std::string_view query) {
    if (index == nullptr) {
        return std::nullopt;
    }
    const auto ids = index->candidates(column, query);
    if (!ids) {
        return std::nullopt;
    }
    std::vector<char> marks(static_cast<std::size_t>(store.recordCount()) + 1, 0);
    for (const std::int64_t id : *ids) {
        const int number = store.recordNumberOfId(id);
        if (number > 0) {
            marks[static_cast<std::size_t>(number)] = 1;
        }
    }
    return marks;
}

}  // namespace

std::size_t characterCount(std::string_view gb) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < gb.size(); pos += text::charLength(gb, pos)) {
        ++count;
    }
    return count;
}

std::vector<QuickFindHit> quickFind(TreeModel& tree, RecordStore& store, SearchIndex* index,
                                    std::string_view gbQuery, int subtreeRoot) {
    std::vector<QuickFindHit> hits;
    if (gbQuery.empty() || subtreeRoot < 0 || subtreeRoot >= tree.count()) {
        return hits;
    }
    const search::PlainFinder finder{std::string(gbQuery), true};
    const std::string pinyinQuery = isPinyinQuery(gbQuery) ? text::asciiLower(gbQuery) : "";
    const bool namesOnly = characterCount(gbQuery) <= kNamesOnlyChars;

    std::array<std::vector<int>, 3> byName;  // prefix, substring, pinyin
    std::vector<int> rest;                   // nodes left for code and remark
    const int last = tree.lastDescendant(subtreeRoot);
    for (int i = subtreeRoot + 1; i <= last; ++i) {
        const std::string& label = tree.text(i);
        if (startsWithIgnoringAsciiCase(label, gbQuery)) {
            byName[0].push_back(i);
        } else if (finder.occursIn(label)) {
            byName[1].push_back(i);
        } else if (!pinyinQuery.empty() && [&] {
                       const NamePinyin& p = index ? index->pinyinOf(label) : namePinyin(label);
                       return p.initials.find(pinyinQuery) != std::string::npos ||
                              p.full.find(pinyinQuery) != std::string::npos;
                   }()) {
            byName[2].push_back(i);
        } else if (!namesOnly && tree.value(i) > 0) {
            rest.push_back(i);
        }
    }
    for (std::size_t tier = 0; tier < byName.size(); ++tier) {
        for (const int i : byName[tier]) {
            hits.push_back({i, static_cast<QuickFindTier>(tier)});
        }
    }
    if (namesOnly) {
        return hits;
    }

    CurrentRecordGuard keep(store);
    RecordStore::ReadScope lock(store);
    const std::array<std::pair<TextColumn, int>, 2> columns = {
        std::pair{TextColumn::Code, kFieldCode}, std::pair{TextColumn::Remark, kFieldRemark}};
    for (const auto& [column, field] : columns) {
        const std::optional<std::vector<char>> candidates =
            candidateRecords(index, store, column, gbQuery);
        std::vector<int> left;
        for (const int i : rest) {
            const int number = tree.value(i);
            if (candidates && (*candidates)[static_cast<std::size_t>(number)] == 0) {
                left.push_back(i);
                continue;
            }
            store.goTo(number);
            if (finder.occursIn(store.readText(field))) {
                hits.push_back(
                    {i, column == TextColumn::Code ? QuickFindTier::Code : QuickFindTier::Remark});
            } else {
                left.push_back(i);
            }
        }
        rest = std::move(left);
    }
    return hits;
}

HitLine hitLine(std::string_view gbText, std::string_view gbQuery) {
    HitLine out;
    const std::size_t at = text::findIgnoringAsciiCase(gbText, gbQuery);
    if (gbQuery.empty() || at == text::npos) {
        return out;
    }
    std::size_t begin = gbText.find_last_of("\r\n", at == 0 ? text::npos : at - 1);
    begin = (at == 0 || begin == std::string_view::npos) ? 0 : begin + 1;
    std::size_t end = gbText.find_first_of("\r\n", at + gbQuery.size());
    end = end == std::string_view::npos ? gbText.size() : end;
    // A hit that runs over a line end is shown up to that end.
    out.line = std::string(gbText.substr(begin, end - begin));
    out.hitStart = at - begin;
    out.hitLength = std::min(gbQuery.size(), out.line.size() - out.hitStart);
    return out;
}

std::string folderPath(const TreeModel& tree, int itemIndex) {
    std::string path;
    for (int p = tree.parentOf(itemIndex); p > 0; p = tree.parentOf(p)) {
        path = path.empty() ? tree.text(p) : tree.text(p) + "\\" + path;
    }
    return path;
}

}  // namespace codelark::index
