#include "search/run_search.h"

#include <chrono>
#include <string>

#include "display/command_context.h"
#include "library/code_library.h"
#include "search/code_match.h"
#include "search/pattern_problem.h"
#include "search/search_hit.h"
#include "search/two_thread_scan.h"
#include "text/gb_literal.h"

namespace codelark::search {

namespace {

// Per record number, whether the record is a candidate; empty: all are.
std::vector<char> candidateRecords(CandidateSource* source, const FindOptions& options,
                                   const RecordStore& store) {
    std::vector<char> marks;
    const auto ids = source != nullptr ? source->candidates(options) : std::nullopt;
    if (ids) {
        marks.assign(static_cast<std::size_t>(store.recordCount()) + 1, 0);
        for (const std::int64_t id : *ids) {
            const int number = store.recordNumberOfId(id);
            if (number > 0) {
                marks[static_cast<std::size_t>(number)] = 1;
            }
        }
    }
    return marks;
}

}  // namespace

int runSearch(const FindOptions& options, regex::RegexMatcher& matcher, TreeModel& tree,
              RecordStore& store, const SearchBreath& breathe, CandidateSource* candidates) {
    using Clock = std::chrono::steady_clock;
    auto lastBreath = Clock::now();
    SearchHitTest hitTest(options, matcher);
    RecordStore::ReadScope readScope(store);
    const int count = tree.count();
    const std::vector<char> marks = candidateRecords(candidates, options, store);
    // The searched text of item i; false when the item cannot be a hit.
    const auto searchedText = [&](int i, std::string& t) {
        const int number = tree.value(i);
        if (!marks.empty() && number > 0 &&
            (number >= static_cast<int>(marks.size()) ||
             marks[static_cast<std::size_t>(number)] == 0)) {
            return false;
        }
        // The root has no record: its code reads as "".
        switch (options.target) {
            case kSearchCode:
                t = store.readText(number, kFieldCode);
                break;
            case kSearchNamesAndCode:
                t = tree.text(i);
                t += store.readText(number, kFieldCode);
                break;
            default:
                t = tree.text(i);
                break;
        }
        return true;
    };
    // A pattern that backtracks to its work cap on every text takes a while per item. False
    // when the user stopped the search.
    const auto breatheNowAndThen = [&](int i) {
        if (breathe && Clock::now() - lastBreath >= std::chrono::milliseconds(kBreathIntervalMs)) {
            if (!breathe(i + 1, count)) {
                return false;
            }
            lastBreath = Clock::now();
        }
        return true;
    };
    const bool expression = options.mode == kSearchWildcard || options.mode == kSearchRegex;
    if (expression && options.target != kSearchNames && marks.empty()) {
        // Every code is read and matched: the store reads the next ones while the engine works.
        const int hit = firstHitOnTwoThreads(
            tree.selected() + 1, count - 1, searchedText,
            [&hitTest](std::string_view t) { return hitTest.isHit(t); }, breatheNowAndThen);
        return hit == kScanStopped ? kSearchStopped : hit;
    }
    std::string t;
    for (int i = tree.selected() + 1; i < count; ++i) {
        if (searchedText(i, t) && hitTest.isHit(t)) {
            return i;
        }
        if (!breatheNowAndThen(i)) {
            return kSearchStopped;
        }
    }
    return -1;
}

namespace {

// The user sees why a node matched: the text view shows the first matching place selected.
void showMatchInCode(CommandContext& ws, const FindOptions& options, regex::RegexMatcher& matcher,
                     int item) {
    if (options.target == kSearchNames) {
        return;
    }
    RecordStore& store = ws.store();
    const std::string code = store.readText(ws.tree().value(item), kFieldCode);
    if (const auto span = firstMatchInCode(options, matcher, ws.tree().text(item), code)) {
        ws.ui.showCodeSpan(span->offset, span->length);
    }
}

}  // namespace

bool findAndShow(CommandContext& ws, const FindOptions& options, regex::RegexMatcher& matcher,
                 CandidateSource* candidates) {
    // A pattern the engine cannot compile is no search at all: reporting it as one that found
    // nothing would send the user to the top and hide the reason, which the find window shows.
    if (const std::string problem = patternProblem(options); !problem.empty()) {
        ws.status.showMessage(GB("表达式有误：") + problem + GB("，没有查找。"));
        return false;
    }
    int hit = -1;
    int reached = 0;
    {
        BusyScope busy(ws.ui);
        StoppableScope stoppable(ws.ui);
        hit = runSearch(
            options, matcher, ws.tree(), ws.store(),
            [&](int item, int count) {
                reached = item;
                ws.status.showMessage(GB("正在查找：第 ") + std::to_string(item) + GB(" 条，共 ") +
                                      std::to_string(count) + GB(" 条（按 Esc 停止）"));
                ws.ui.showProgress(static_cast<std::size_t>(item), static_cast<std::size_t>(count));
                ws.ui.keepResponsive();
                return !ws.ui.stopRequested();
            },
            candidates);
    }
    if (hit == kSearchStopped) {
        ws.status.showMessage(GB("查找已停止，查到第 ") + std::to_string(reached) + GB(" 条"));
        return false;
    }
    if (hit < 0) {
        ws.ui.showMessage(GB("查找完毕，没有发现目标！程序将返回顶级父节点。"),
                          MessageIcon::Information);
        ws.tree().select(0);
        return false;
    }
    ws.tree().select(hit);
    showMatchInCode(ws, options, matcher, hit);
    ws.status.showMessage(GB("在第 ") + std::to_string(hit + 1) + GB(" 条找到：") +
                          ws.tree().text(hit));
    return true;
}

}  // namespace codelark::search
