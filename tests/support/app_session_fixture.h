#pragma once
// The main window's objects without its widgets (an AppSession) over a library in a temporary
// program folder, with the fake windows around them, for the tests that drive the commands as
// the window does.

#include <memory>

#include "app/startup/app_session.h"
#include "app/startup/program_paths.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/fake_window_controls.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {

struct AppSessionFixture {
    TempDir dir;
    FakeUserInterface ui;
    app::testing::FakeWindowControls window;

    /// A session on the folder, its library opened as the start opens it.
    std::unique_ptr<app::AppSession> open() {
        auto session = std::make_unique<app::AppSession>(app::pathsIn(dir.path()), ui, window);
        session->openLibraryAtStart();
        return session;
    }

    /// The same with the saved tab and node shown, as the window starts.
    std::unique_ptr<app::AppSession> start() {
        auto session = open();
        session->restoreSelection();
        return session;
    }
};

}  // namespace codelark::testing
