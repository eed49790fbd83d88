#pragma once
// The main window's objects over a library in a temporary folder, driven through the command
// table as the window drives them, with a second library to read back what was stored.

#include <gtest/gtest.h>

#include <string>

#include "app/startup/app_session.h"
#include "library/code_library.h"
#include "library/record_store.h"
#include "library/tree_model.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::testing {

class AcceptanceTest : public ::testing::Test, protected AppSessionFixture {
protected:
    void run(app::CommandId command) {
        EXPECT_TRUE(session->commands().run(command)) << app::commandName(command);
    }
    std::string storedCode(int itemIndex) {
        return session->library().readItemField(itemIndex, kFieldCode);
    }

    /// What a fresh start reads from the store: a second library opened read-only beside the
    /// running one.
    struct Reopened {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library{store, tree};
    };
    std::unique_ptr<Reopened> reopen() {
        auto again = std::make_unique<Reopened>();
        EXPECT_TRUE(again->library.openReadOnly(dir / "Codelark.edb"));
        return again;
    }

    std::unique_ptr<app::AppSession> session = start();
};

}  // namespace codelark::testing
