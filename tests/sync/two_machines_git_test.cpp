// Two machines share a library through git: each syncs its library with its own clone of one
// bare repository, changes different nodes and one node on both sides, and after push, pull
// (with a real merge) and sync both libraries are equal, the one conflict kept as a sibling.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Runs git in `where` as a user of its own; the exit code.
int git(const fs::path& where, const std::string& arguments) {
    const std::string command =
        "cd " + quoted(where) +
        " && GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@example.org GIT_COMMITTER_NAME=t "
        "GIT_COMMITTER_EMAIL=t@example.org git -c init.defaultBranch=main " +
        arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

std::string gitStatus(const fs::path& where) {
    const fs::path out = where.parent_path() / "status.txt";
    std::system(("cd " + quoted(where) + " && git status --porcelain > " + quoted(out)).c_str());
    return readBytes(out);
}

TEST(TwoMachinesThroughGit, BothLibrariesEndEqualWithTheConflictKeptAsASibling) {
    TempDir dir;
    const fs::path remote = dir / "remote.git";
    fs::create_directories(remote);
    ASSERT_EQ(git(remote, "init --bare"), 0);

    // Machine A makes the library and publishes it.
    SyncedLibrary a(dir / "a/library");
    const int f = a.add(0, "F", kFolder);
    a.add(f, "one", kSubroutine, ".子程序 one\r\n");
    a.add(f, "two", kSubroutine, ".子程序 two\r\n");
    a.add(0, "three", kDllCommand, ".DLL命令 three\r\n");
    const fs::path cloneA = dir / "a/clone";
    ASSERT_EQ(git(dir / "a", "clone " + quoted(remote) + " clone"), 0);
    ASSERT_TRUE(a.syncWith(cloneA).ok);
    ASSERT_EQ(git(cloneA, "add -A"), 0);
    ASSERT_EQ(git(cloneA, "commit -m start"), 0);
    ASSERT_EQ(git(cloneA, "push origin HEAD:main"), 0);

    // Machine B clones it into an empty library; syncing rewrites nothing in the clone.
    fs::create_directories(dir / "b");
    ASSERT_EQ(git(dir / "b", "clone " + quoted(remote) + " clone"), 0);
    const fs::path cloneB = dir / "b/clone";
    SyncedLibrary b(dir / "b/library");
    ASSERT_TRUE(b.syncWith(cloneB).ok);
    EXPECT_EQ(libraryRecords(b.library), libraryRecords(a.library));
    EXPECT_EQ(gitStatus(cloneB), "");

    // A changes "one" and "two", syncs and pushes.
    a.setCode("one", ".子程序 one\r\n' from A\r\n");
    a.setCode("two", ".子程序 two\r\n' A's two\r\n");
    ASSERT_TRUE(a.syncWith(cloneA).ok);
    ASSERT_EQ(git(cloneA, "commit -am 'A edits'"), 0);
    ASSERT_EQ(git(cloneA, "push origin HEAD:main"), 0);

    // B adds a node and commits it (so that the pull is a real merge), then changes "three"
    // and "two" without syncing yet.
    b.add(0, "four", kSubroutine, ".子程序 four\r\n");
    ASSERT_TRUE(b.syncWith(cloneB).ok);
    ASSERT_EQ(git(cloneB, "add -A"), 0);
    ASSERT_EQ(git(cloneB, "commit -m 'B adds four'"), 0);
    b.setCode("three", ".DLL命令 three, 整数型\r\n");
    b.setCode("two", ".子程序 two\r\n' B's two\r\n");
    ASSERT_EQ(git(cloneB, "pull --no-rebase --no-edit origin main"), 0);
    const sync::SyncOutcome atB = b.syncWith(cloneB);
    ASSERT_TRUE(atB.ok) << atB.error;
    EXPECT_EQ(atB.conflicts, 1);
    ASSERT_EQ(git(cloneB, "add -A"), 0);
    ASSERT_EQ(git(cloneB, "commit -m 'B syncs'"), 0);
    ASSERT_EQ(git(cloneB, "push origin HEAD:main"), 0);

    // A pulls and syncs.
    ASSERT_EQ(git(cloneA, "pull --no-rebase --no-edit origin main"), 0);
    const sync::SyncOutcome atA = a.syncWith(cloneA);
    ASSERT_TRUE(atA.ok) << atA.error;
    EXPECT_EQ(atA.conflicts, 0);
    EXPECT_EQ(gitStatus(cloneA), "");

    EXPECT_EQ(libraryRecords(a.library), libraryRecords(b.library));
    EXPECT_EQ(a.children(0), (std::vector<std::string>{"F", "three", "four"}));
    EXPECT_EQ(a.children(a.find("F")), (std::vector<std::string>{"one", "two", "two (同步冲突)"}));
    EXPECT_EQ(a.code("one"), ".子程序 one\r\n' from A\r\n");
    EXPECT_EQ(a.code("two"), ".子程序 two\r\n' B's two\r\n");
    EXPECT_EQ(a.code("two (同步冲突)"), ".子程序 two\r\n' A's two\r\n");
    EXPECT_EQ(a.code("three"), ".DLL命令 three, 整数型\r\n");
}

}  // namespace
}  // namespace codelark::testing
