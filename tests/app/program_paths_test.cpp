#include "app/core/program_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace codelark::app {
namespace {

namespace fs = std::filesystem;

TEST(ProgramPaths, FilesLieInOneDirectory) {
    const ProgramPaths p = pathsIn("/opt/codelark");
    EXPECT_EQ(p.storePath, fs::path("/opt/codelark/Codelark.edb"));
    EXPECT_EQ(p.settingsPath, fs::path("/opt/codelark/Codelark.ini"));
    EXPECT_EQ(p.pagePath, fs::path("/opt/codelark/$ide.Html"));
}

TEST(ProgramPaths, FirstUsableCandidateWins) {
    const std::vector<fs::path> candidates{"/program", "/home/user/.local/share/Codelark"};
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
    EXPECT_TRUE(isUsableDirectory(fresh));
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_TRUE(fs::is_empty(fresh));
}

TEST(ProgramPaths, DirectoryThatCannotExistIsNotUsable) {
    codelark::testing::TempDir dir;
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(isUsableDirectory(dir / "file"));
    EXPECT_FALSE(isUsableDirectory(dir / "file/below"));
    EXPECT_FALSE(isUsableDirectory({}));
}

TEST(ProgramPaths, InstalledProgramIsKnownByItsDesktopEntry) {
    codelark::testing::TempDir dir;
    const auto entryIn = [](const fs::path& prefix) {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/applications");
        std::ofstream(prefix / "share/applications/org.codelark.Codelark.desktop") << "x";
    };
    entryIn(dir / "usr");
    fs::create_directories(dir / "portable/bin");
    fs::create_directories(dir / "folder/share/applications");
    std::ofstream(dir / "folder/share/applications/org.codelark.Codelark.desktop") << "x";
    EXPECT_TRUE(isInstalledProgram(dir / "usr/bin"));
    EXPECT_FALSE(isInstalledProgram(dir / "portable/bin"));  // no desktop entry beside it
    EXPECT_FALSE(isInstalledProgram(dir / "folder"));        // a program folder of its own
    EXPECT_FALSE(isInstalledProgram({}));
}

}  // namespace
}  // namespace codelark::app
