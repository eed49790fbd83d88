/*
 * Binds the window's own commands: About shows the about text in a message box, Exit closes the
 * window, and each of the three switches flips the flag that layoutState() reports at the moment
 * the command runs.
 */
#include "app/core/command_bindings.h"
#include "app/core/workbench.h"

namespace codelark::app {

void bindWindowCommands(CommandTable& table, Workbench& bench) {
    table.bind(CommandId::About, [&bench] {
        bench.ui().showMessage(bench.nodeDisplay().aboutText(), MessageIcon::None);
    });
    table.bind(CommandId::Exit, [&bench] { bench.window().closeWindow(); });
    // The flag is read from the live layout state, so the toggle inverts what the window shows
    // now.
    table.bind(CommandId::ToggleToolBar, [&bench] {
        bench.window().setToolBarShown(!bench.window().layoutState().toolBarShown);
    });
    table.bind(CommandId::ToggleStatusBar, [&bench] {
        bench.window().setStatusBarShown(!bench.window().layoutState().statusBarShown);
    });
    table.bind(CommandId::KeepOnTop,
               [&bench] { bench.window().setKeptOnTop(!bench.window().layoutState().keptOnTop); });
}

}  // namespace codelark::app
