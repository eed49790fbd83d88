#include <QObject>

#include "app/core/workbench.h"
#include "app/widget_seams.h"
#include "search/run_search.h"
#include "search/widgets/find_window_controller.h"

namespace codelark::app {

void attachSearchWidgets(WidgetSeams& seams) {
    Workbench& bench = seams.bench;
    // The window's own button searches like find next does.
    auto* controller = new search::FindWindowController(
        &seams.mainWindow, bench.findOptions(), bench.settings(), seams.ui, [&bench] {
            search::findAndShow(bench.workspace(), bench.findOptions(), bench.searchMatcher(),
                                &bench.findCandidates());
        });
    bench.setFindWindow(controller);
    QObject::connect(controller, &QObject::destroyed, [&bench] { bench.setFindWindow(nullptr); });
}

}  // namespace codelark::app
