#pragma once
// A stand-in for the main window's own controls: records the switches, closing and opened
// directories.

#include <filesystem>
#include <vector>

#include "app/layout/window_controls.h"

namespace codelark::app::testing {

class FakeWindowControls final : public WindowControls {
public:
    LayoutState layout;
    int closeCalls = 0;
    std::vector<std::filesystem::path> openedDirectories;

    LayoutState layoutState() const override { return layout; }
    void setToolBarShown(bool shown) override { layout.toolBarShown = shown; }
    void setStatusBarShown(bool shown) override { layout.statusBarShown = shown; }
    void setKeptOnTop(bool onTop) override { layout.keptOnTop = onTop; }
    void closeWindow() override { ++closeCalls; }
    void openDirectory(const std::filesystem::path& directory) override {
        openedDirectories.push_back(directory);
    }
};

}  // namespace codelark::app::testing
