#include "app/core/command_bindings.h"
#include "app/core/workbench.h"
#include "search/find_window.h"

namespace codelark::app {

namespace {

/// Until the window side provides the find window, "查找..." does nothing and find next only
/// searches.
class NoFindWindow final : public search::FindWindow {
public:
    void openFindDialog() override {}
    void openFindDialogModal() override {}
};

}  // namespace

void bindSearchCommands(CommandTable& table, Workbench& bench) {
    table.bind(CommandId::Find, [&bench] {
        if (search::FindWindow* window = bench.findWindow()) {
            window->openFindDialog();
        }
    });
    table.bind(CommandId::FindNext, [&bench] {
        NoFindWindow none;
        search::FindWindow* window = bench.findWindow();
        search::findNext(bench.workspace(), bench.findOptions(), bench.searchMatcher(),
                         window != nullptr ? *window : none, &bench.findCandidates());
    });
}

}  // namespace codelark::app
