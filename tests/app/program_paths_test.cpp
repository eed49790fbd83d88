/*
 * Tests how the program places its store, settings, page and lock files. A data directory is taken
 * from candidates through a writability predicate, with the file system probed for usable
 * directories and for a desktop entry that marks an installed copy. choosePaths weighs whether a
 * library already lies in the program folder: a read-only folder keeps its library and settings,
 * and only the files the program writes move to a writable place.
 */
#include "app/startup/program_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;

// All three files sit directly in the given directory under fixed names.
TEST(ProgramPaths, FilesLieInOneDirectory) {
    const ProgramPaths p = pathsIn("/opt/codelark");
    EXPECT_EQ(p.storePath, fs::path("/opt/codelark/Codelark.edb"));
    EXPECT_EQ(p.settingsPath, fs::path("/opt/codelark/Codelark.ini"));
    EXPECT_EQ(p.pagePath, fs::path("/opt/codelark/$ide.Html"));
}

TEST(ProgramPaths, FirstUsableCandidateWins) {
    const std::vector<fs::path> candidates{"/program", "/home/user/.local/share/Codelark"};
    // The first accepted candidate wins; when none is accepted the first one is still returned,
    // and an empty list gives an empty path.
    EXPECT_EQ(chooseDataDirectory(candidates, [](const fs::path&) { return true; }), "/program");
    EXPECT_EQ(chooseDataDirectory(candidates, [](const fs::path& p) { return p != "/program"; }),
              "/home/user/.local/share/Codelark");
    // Nowhere to write: the program's directory, where the start then reports the store failure.
    EXPECT_EQ(chooseDataDirectory(candidates, [](const fs::path&) { return false; }), "/program");
    EXPECT_EQ(chooseDataDirectory({}, [](const fs::path&) { return true; }), fs::path());
}

TEST(ProgramPaths, UsableDirectoryIsMadeAndLeftClean) {
    codelark::testing::TempDir dir;
    const fs::path fresh = dir / "a/b";
    // The check creates the missing parents and the directory itself and leaves nothing inside.
    EXPECT_TRUE(isUsableDirectory(fresh));
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_TRUE(fs::is_empty(fresh));
}

TEST(ProgramPaths, DirectoryThatCannotExistIsNotUsable) {
    codelark::testing::TempDir dir;
    std::ofstream(dir / "file") << "x";
    // A regular file at the path, or as one of its parents, makes the directory impossible; an
    // empty path is refused too.
    EXPECT_FALSE(isUsableDirectory(dir / "file"));
    EXPECT_FALSE(isUsableDirectory(dir / "file/below"));
    EXPECT_FALSE(isUsableDirectory({}));
}

TEST(ProgramPaths, InstalledProgramIsKnownByItsDesktopEntry) {
    codelark::testing::TempDir dir;
    // Lays out a prefix with a bin directory and a desktop entry under share/applications.
    const auto entryIn = [](const fs::path& prefix) {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/applications");
        std::ofstream(prefix / "share/applications/org.codelark.Codelark.desktop") << "x";
    };
    entryIn(dir / "usr");
    fs::create_directories(dir / "portable/bin");
    fs::create_directories(dir / "folder/share/applications");
    std::ofstream(dir / "folder/share/applications/org.codelark.Codelark.desktop") << "x";
    // The entry is looked for under the given directory's parent: usr/bin finds
    // usr/share/applications, but a folder holding share/applications itself does not count.
    EXPECT_TRUE(isInstalledProgram(dir / "usr/bin"));
    EXPECT_FALSE(isInstalledProgram(dir / "portable/bin"));  // no desktop entry beside it
    EXPECT_FALSE(isInstalledProgram(dir / "folder"));        // a program folder of its own
    EXPECT_FALSE(isInstalledProgram({}));
}

TEST(ProgramPaths, AFolderThatCannotBeWrittenKeepsItsLibraryReadOnly) {
    codelark::testing::TempDir dir;
    const fs::path program = dir / "program";
    const fs::path user = dir / "user";
    fs::create_directories(program);
    const auto onlyUser = [&user](const fs::path& p) { return p == user; };
    const auto nowhere = [](const fs::path&) { return false; };
    // Each case sets whether a library file lies in the program folder, whether the program counts
    // as installed and which paths are writable, then gives the expected directory and read-only
    // flag.
    struct Case {
        const char* what;
        bool library;
        bool installed;
        std::function<bool(const fs::path&)> writable;
        fs::path directory;
        bool readOnly;
    };
    // A read-only folder with a library keeps it read-only; without one, the user directory takes
    // over; an installed program uses the user directory even with a library beside it; with
    // nowhere to write, the program folder is kept.
    const Case cases[] = {
        {"a writable folder", true, false, [](const fs::path&) { return true; }, program, false},
        {"a read-only folder with a library", true, false, onlyUser, program, true},
        {"a read-only folder without one (an installed copy)", false, false, onlyUser, user, false},
        {"an installed program with a library beside it", true, true, onlyUser, user, false},
        {"nowhere to write, a library in the folder", true, false, nowhere, program, true},
        {"nowhere to write, no library", false, false, nowhere, program, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the store file, so one case's file does not carry into the
        // next.
        fs::remove(program / "Codelark.edb");
        if (c.library) {
            std::ofstream(program / "Codelark.edb") << "x";
        }
        const ProgramPaths p = choosePaths(program, c.installed, user, c.writable);
        EXPECT_EQ(p.directory, c.directory);
        EXPECT_EQ(p.storePath, c.directory / "Codelark.edb");
        EXPECT_EQ(p.readOnly, c.readOnly);
        // In read-only mode the settings stay beside the library, while the page and lock go to
        // the user directory when it is writable, else to the system temporary directory.
        if (c.readOnly) {
            // What the program must write goes elsewhere; the library and settings stay.
            EXPECT_EQ(p.settingsPath, program / "Codelark.ini");
            EXPECT_NE(p.pagePath.parent_path(), program);
            EXPECT_NE(p.lockPath.parent_path(), program);
            EXPECT_EQ(p.pagePath.parent_path(),
                      c.writable(user) ? user : fs::temp_directory_path());
        }
    }
}

// Lock and page names depend on the read-only folder, so two folders sharing one user directory
// differ, while the same folder always gives the same lock path.
TEST(ProgramPaths, TwoReadOnlyFoldersNeverShareALockOrAPage) {
    const ProgramPaths a = readOnlyPathsIn("/media/a", "/home/u/.local/share/Codelark");
    const ProgramPaths b = readOnlyPathsIn("/media/b", "/home/u/.local/share/Codelark");
    EXPECT_NE(a.lockPath, b.lockPath);
    EXPECT_NE(a.pagePath, b.pagePath);
    EXPECT_EQ(a.lockPath, readOnlyPathsIn("/media/a", "/home/u/.local/share/Codelark").lockPath);
}

}  // namespace
}  // namespace codelark::app
