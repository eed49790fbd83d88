// A start on a damaged store: the message that reports it asks whether to put the start-up copy
// back, and the answer decides which library the window shows.
#include <gtest/gtest.h>

#include "app/startup/app_session.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/fake_window_controls.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

using codelark::testing::gb;

TEST(DamagedStart, TheDamageMessageOffersTheStartUpCopy) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        codelark::testing::TempDir dir;
        testing::FakeWindowControls window;
        for (int run = 0; run < 2; ++run) {  // the second start makes the copies
            codelark::testing::FakeUserInterface ui;
            AppSession session(pathsIn(dir.path()), ui, window);
            session.openLibraryAtStart();
            if (run == 0) {
                session.library().addNode(0, gb("保留"), 2, gb(".子程序 保留\r\n"));
            }
            session.closeDown(window.layout);
        }
        codelark::testing::writeFile(dir / "Codelark.edb", "damaged");

        codelark::testing::FakeUserInterface ui;
        ui.answers.push_back(answer);
        AppSession session(pathsIn(dir.path()), ui, window);
        session.openLibraryAtStart();
        ASSERT_EQ(ui.questions.size(), 1U);
        EXPECT_EQ(ui.questions[0].buttons, MessageButtons::YesNo);
        EXPECT_NE(ui.questions[0].text.find(gb("副本")), std::string::npos);
        EXPECT_EQ(session.tree().count(), answer == Answer::Yes ? 2 : 1);
        if (answer == Answer::Yes) {
            EXPECT_EQ(session.tree().text(1), gb("保留"));
            ASSERT_EQ(ui.messages.size(), 1U);  // the restore's own success message
            EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

// A start that finds fewer nodes than the start-up copy, not through its own deletes (an older
// pair of files put back), asks before the copy is replaced: Yes brings the copy's library
// back, No keeps the library and only then makes it the copy.
TEST(DamagedStart, FewerNodesThanTheCopyAsksBeforeTheCopyIsReplaced) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        codelark::testing::TempDir dir;
        testing::FakeWindowControls window;
        std::string olderEdb;
        std::string olderEdt;
        for (int run = 0; run < 3; ++run) {  // the third start copies two nodes
            codelark::testing::FakeUserInterface ui;
            AppSession session(pathsIn(dir.path()), ui, window);
            session.openLibraryAtStart();
            EXPECT_TRUE(ui.questions.empty());
            if (run == 0) {
                session.library().addNode(0, gb("一"), 2, gb(".子程序 一\r\n"));
            } else if (run == 1) {
                session.library().addNode(0, gb("二"), 2, gb(".子程序 二\r\n"));
            }
            session.closeDown(window.layout);
            if (run == 0) {
                olderEdb = codelark::testing::readFile(dir / "Codelark.edb");
                olderEdt = codelark::testing::readFile(dir / "Codelark.edt");
            }
        }
        const std::string copied = codelark::testing::readFile(dir / "Codelark.edb.bak");
        codelark::testing::writeFile(dir / "Codelark.edb", olderEdb);
        codelark::testing::writeFile(dir / "Codelark.edt", olderEdt);

        codelark::testing::FakeUserInterface ui;
        ui.answers.push_back(answer);
        AppSession session(pathsIn(dir.path()), ui, window);
        session.openLibraryAtStart();
        ASSERT_EQ(ui.questions.size(), 1U);
        EXPECT_NE(ui.questions[0].text.find(gb("副本")), std::string::npos);
        EXPECT_EQ(session.tree().count(), answer == Answer::Yes ? 3 : 2);
        const std::string copyNow = codelark::testing::readFile(dir / "Codelark.edb.bak");
        if (answer == Answer::Yes) {
            EXPECT_EQ(copyNow, copied);
            // The library the user gave up is kept beside, under another name.
            int kept = 0;
            for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                kept +=
                    entry.path().filename().string().find(".before-restore-") != std::string::npos
                        ? 1
                        : 0;
            }
            EXPECT_EQ(kept, 2);
        } else {
            EXPECT_EQ(copyNow, codelark::testing::readFile(dir / "Codelark.edb"));
        }
    }
}

}  // namespace
}  // namespace codelark::app
