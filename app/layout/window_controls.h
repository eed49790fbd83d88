#pragma once
// What the commands of the main window need from the window itself, beyond UserInterface: the
// three view switches, closing, and opening a folder in the system's file browser.

#include <filesystem>
#include <string_view>

#include "app/layout/window_layout.h"

namespace codelark::app {

class WindowControls {
public:
    virtual ~WindowControls() = default;

    /// The layout as the controls hold it now (check marks, splitter, window state and frame).
    virtual LayoutState layoutState() const = 0;
    /// Each sets its menu check mark and runs the layout; keep-on-top also sets the pressed
    /// state of tool-bar button 26.
    virtual void setToolBarShown(bool shown) = 0;
    virtual void setStatusBarShown(bool shown) = 0;
    virtual void setKeptOnTop(bool onTop) = 0;

    /// Closes the main window; the closing sequence runs.
    virtual void closeWindow() = 0;
    /// Opens a directory in the system's file browser, without waiting; failures are silent.
    virtual void openDirectory(const std::filesystem::path& directory) = 0;
    /// Lets the user pick a directory (title GB18030); empty when cancelled.
    virtual std::filesystem::path pickDirectory(std::string_view /*title*/,
                                                const std::filesystem::path& /*start*/) {
        return {};
    }
    /// A write to the store failed or was refused: once the running command (if any) has ended,
    /// the window calls AppSession::settleStoreFaults.
    virtual void storeWriteProblem() {}
};

}  // namespace codelark::app
