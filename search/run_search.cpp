#include "search/run_search.h"

#include <chrono>
#include <string>

#include "library/code_library.h"
#include "library/workspace.h"
#include "search/search_hit.h"
#include "text/gb_literal.h"

namespace codelark::search {

int runSearch(const FindOptions& options, RegexMatcher& matcher, TreeModel& tree,
              RecordStore& store, const std::function<void()>& breathe) {
    using Clock = std::chrono::steady_clock;
    auto lastBreath = Clock::now();
    SearchHitTest hitTest(options, matcher);
    RecordStore::ReadScope readScope(store);
    const int count = tree.count();
    std::string joined;
    for (int i = tree.selected() + 1; i < count; ++i) {
        store.goTo(tree.value(i));  // the root has no record: its code reads as ""
        bool hit = false;
        switch (options.target) {
            case kSearchCode:
                hit = hitTest.isHit(store.readText(kFieldCode));
                break;
            case kSearchNamesAndCode:
                joined = tree.text(i);
                joined += store.readText(kFieldCode);
                hit = hitTest.isHit(joined);
                break;
            default:
                hit = hitTest.isHit(tree.text(i));
                break;
        }
        if (hit) {
            return i;
        }
        // A pattern that backtracks to its work cap on every text takes a while per item.
        if (breathe && Clock::now() - lastBreath >= std::chrono::milliseconds(kBreathIntervalMs)) {
            breathe();
            lastBreath = Clock::now();
        }
    }
    return -1;
}

bool findAndShow(Workspace& ws, const FindOptions& options, RegexMatcher& matcher) {
    int hit = -1;
    {
        BusyScope busy(ws.ui);
        hit = runSearch(options, matcher, ws.tree(), ws.store(), [&ws] { ws.ui.keepResponsive(); });
    }
    if (hit < 0) {
        ws.ui.showMessage(GB("查找完毕，没有发现目标！程序将返回顶级父节点。"),
                          MessageIcon::Information);
        ws.tree().select(0);
        return false;
    }
    ws.tree().select(hit);
    ws.status.showMessage(GB("在第 ") + std::to_string(hit + 1) + GB(" 条找到：") +
                          ws.tree().text(hit));
    return true;
}

}  // namespace codelark::search
