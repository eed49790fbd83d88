#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"
#include "search/find_window.h"
#include "search/run_search.h"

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

void bindSearchCommands(CommandTable& table, AppSession& session) {
    table.bind(CommandId::Find, [&session] {
        if (search::FindWindow* window = session.findWindow()) {
            window->openFindDialog();
        }
    });
    table.bind(CommandId::FindNext, [&session] {
        NoFindWindow none;
        search::FindWindow* window = session.findWindow();
        search::findNext(session.commandContext(), session.findOptions(), session.searchMatcher(),
                         window != nullptr ? *window : none, &session.findCandidates());
    });
    // The window's own button searches with what it shows, as find next does with a text.
    table.bind(CommandId::SearchFromFindWindow, [&session] {
        search::findAndShow(session.commandContext(), session.findOptions(),
                            session.searchMatcher(), &session.findCandidates());
    });
}

}  // namespace codelark::app
