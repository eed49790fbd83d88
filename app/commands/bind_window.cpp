/*
 * Binds About, Exit and the three window switches; each switch reads the current layout state and
 * sets the opposite, so it flips from whatever state the window is in now.
 */
#include "app/commands/command_bindings.h"
#include "app/startup/app_session.h"

namespace codelark::app {

void bindWindowCommands(CommandTable& table, AppSession& session) {
    table.bind(CommandId::About, [&session] {
        session.ui().showMessage(session.nodeDisplay().aboutText(), MessageIcon::None);
    });
    table.bind(CommandId::Exit, [&session] { session.window().closeWindow(); });
    table.bind(CommandId::ToggleToolBar, [&session] {
        session.window().setToolBarShown(!session.window().layoutState().toolBarShown);
    });
    table.bind(CommandId::ToggleStatusBar, [&session] {
        session.window().setStatusBarShown(!session.window().layoutState().statusBarShown);
    });
    table.bind(CommandId::KeepOnTop, [&session] {
        session.window().setKeptOnTop(!session.window().layoutState().keptOnTop);
    });
}

}  // namespace codelark::app
