// The start-up copy's share done, recorded by the thread that opens the library and shown
// meanwhile, before the main window exists.

#include "app/startup/startup_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/startup/library_preload.h"
#include "library/startup_backup.h"
#include "tests/support/fake_user_interface.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

using codelark::testing::FakeUserInterface;
using codelark::testing::TempDir;
using Shares = std::vector<std::pair<std::size_t, std::size_t>>;

constexpr std::chrono::milliseconds kQuickLook{1};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each look of the showing side finds the copy one piece further, as a slow disk would have it.
struct CopyCase {
    const char* name;
    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> pieces;  // recorded before each look
    Shares shown;
};

TEST(StartupProgress, ShowsEachShareWithTheBusyCursorUntilTheLibraryIsOpen) {
    constexpr std::uintmax_t mb = std::uintmax_t{1} << 20;
    const std::vector<CopyCase> cases = {
        {"large library",
         {{0, 300 * mb}, {100 * mb, 300 * mb}, {300 * mb, 300 * mb}},
         {{0, 300 * mb}, {100 * mb, 300 * mb}, {300 * mb, 300 * mb}}},
        // No store files yet: nothing to copy, no share to show.
        {"first start", {{0, 0}, {0, 0}}, {}},
        {"opened before the first look", {}, {}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartupProgress progress;
        FakeUserInterface ui;
        std::size_t next = 0;
        const auto copyOnePiece = [&] {
            if (next < c.pieces.size()) {
                progress.record(c.pieces[next].first, c.pieces[next].second);
                ++next;
            } else {
                progress.finish();
            }
        };
        copyOnePiece();
        ui.duringBreath = [&](int) {
            EXPECT_EQ(ui.busyDepth, 1) << "the busy cursor shows while the copy runs";
            copyOnePiece();
        };
        progress.showUntilFinished(ui, kQuickLook);
        EXPECT_EQ(ui.progress, c.shown);
        EXPECT_EQ(ui.busyCalls, 1);
        EXPECT_EQ(ui.busyDepth, 0) << "the busy cursor ends with the wait";
    }
}

// The main window comes after the wait: by then the copies must be whole, as nothing may be
// written to the store before.
TEST(StartupProgress, TheWaitEndsWithTheCopiesWholeAndTheLibraryOpen) {
    TempDir dir;
    const ProgramPaths paths = pathsIn(dir.path());
    {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        ASSERT_TRUE(library.openOrCreateAtStart(paths.storePath).open);
        CodeLibrary::Command command(library);
        // A few pieces of copy, so that the share is reported more than once.
        for (int i = 0; i < 6; ++i) {
            library.addNode(0, codelark::testing::gb("节点") + std::to_string(i), 2,
                            std::string(700000, static_cast<char>('a' + i)));
        }
    }
    const std::string edb = fileBytes(paths.storePath);
    const std::string edt = fileBytes(edtPathFor(paths.storePath));

    LibraryPreloader preloader(paths);
    FakeUserInterface ui;
    preloader.progress().showUntilFinished(ui, kQuickLook);
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_EQ(fileBytes(edbBackupPathFor(paths.storePath)), edb);
    EXPECT_EQ(fileBytes(edtBackupPathFor(paths.storePath)), edt);
    for (std::size_t i = 1; i < ui.progress.size(); ++i) {
        EXPECT_LE(ui.progress[i - 1].first, ui.progress[i].first) << "the share never goes back";
        EXPECT_EQ(ui.progress[i].second, edb.size() + edt.size());
    }
    const std::unique_ptr<OpenedLibrary> opened = preloader.take();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->store.isOpen());
    EXPECT_EQ(opened->tree.count(), 7);
}

}  // namespace
}  // namespace codelark::app
