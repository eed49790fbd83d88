/*
 * Creates the find window controller on the main window, so that its search runs the session's
 * SearchFromFindWindow command. It registers the controller with the session, and a destroyed
 * handler clears that registration.
 */
#include <QObject>

#include "app/startup/app_session.h"
#include "app/widget_seams.h"
#include "search/widgets/find_window_controller.h"

namespace codelark::app {

void attachSearchWidgets(WidgetSeams& seams) {
    AppSession& session = seams.session;
    auto* controller = new search::FindWindowController(
        &seams.mainWindow, session.findOptions(), session.settings(), seams.ui,
        [&session] { session.runCommand(CommandId::SearchFromFindWindow); });
    session.setFindWindow(controller);
    // Without this the session would keep a pointer to a controller that no longer exists.
    QObject::connect(controller, &QObject::destroyed,
                     [&session] { session.setFindWindow(nullptr); });
}

}  // namespace codelark::app
