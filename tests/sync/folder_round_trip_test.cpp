// Export, import, export: the same bytes in the folder, and the imported library's tree and
// records equal to the original's, over random libraries of awkward names and texts.
#include <gtest/gtest.h>

#include "sync/folder_import.h"
#include "tests/support/library_fixture.h"
#include "tests/sync/folder_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

struct OpenLibrary {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
};

class FolderRoundTrip : public ::testing::TestWithParam<unsigned> {};

TEST_P(FolderRoundTrip, ExportImportExportKeepsEveryByte) {
    TempDir dir;
    OpenLibrary original;
    const fs::path originalEdb = dir / "original/Codelark.edb";
    fs::create_directories(originalEdb.parent_path());
    ASSERT_TRUE(original.library.createLibrary(originalEdb));
    ASSERT_TRUE(original.library.openLibrary(originalEdb));
    AwkwardLibraryMaker(GetParam()).fill(original.library, 150);

    const fs::path first = dir / "first";
    const sync::FolderCommandResult exported = sync::exportLibrary(original.library, first);
    ASSERT_TRUE(exported.ok) << exported.error;

    const fs::path copyEdb = dir / "copy/Codelark.edb";
    fs::create_directories(copyEdb.parent_path());
    const sync::FolderCommandResult imported = sync::importLibrary(first, copyEdb, false);
    ASSERT_TRUE(imported.ok) << imported.error;

    OpenLibrary copy;
    ASSERT_TRUE(copy.library.openLibrary(copyEdb));
    EXPECT_EQ(libraryRecords(copy.library), libraryRecords(original.library));

    const fs::path second = dir / "second";
    ASSERT_TRUE(sync::exportLibrary(copy.library, second).ok);
    EXPECT_EQ(folderBytes(second), folderBytes(first));

    // Exporting again over the same folder writes nothing.
    const sync::FolderCommandResult again = sync::exportLibrary(original.library, first);
    EXPECT_EQ(again.filesWritten, 0);
    EXPECT_EQ(again.filesRemoved, 0);
}

INSTANTIATE_TEST_SUITE_P(RandomLibraries, FolderRoundTrip, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace codelark::testing
