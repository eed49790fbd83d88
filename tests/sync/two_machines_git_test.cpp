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

// Every file of a folder (but .git) that holds a line of git's conflict markers.
std::vector<std::string> filesWithMarkers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& [file, bytes] : folderBytes(folder)) {
        if (bytes.find("<<<<<<<") != std::string::npos ||
            bytes.find(">>>>>>>") != std::string::npos) {
            found.push_back(file);
        }
    }
    return found;
}

// A subroutine of a dozen lines, `name` in its declaration and `middle` halfway down: enough of
// it alike on both sides for git to see each rename.
std::string subroutine(std::string_view name, std::string_view middle) {
    std::string code = ".子程序 " + std::string(name) + "\r\n";
    for (int line = 1; line <= 12; ++line) {
        code += line == 6 ? "' " + std::string(middle) + "\r\n"
                          : "' line " + std::to_string(line) + " stays as it was\r\n";
    }
    return code;
}

// Both machines rename and edit the same node; git's merge then lists it twice (the listings
// merge by union) and leaves conflict markers in its file. The sync makes one node of it, keeps
// the other side's text whole beside it as a conflict copy, and stores no marker.
TEST(TwoMachinesThroughGit, ANodeRenamedAndEditedOnBothSidesSyncsAfterGitsMerge) {
    TempDir dir;
    const fs::path remote = dir / "remote.git";
    fs::create_directories(remote);
    ASSERT_EQ(git(remote, "init --bare"), 0);

    SyncedLibrary a(dir / "a/library");
    const int f = a.add(0, "F", kFolder);
    a.add(f, "one", kSubroutine, subroutine("one", "the middle"));
    a.add(0, "other", kSubroutine, ".子程序 other\r\n");
    const fs::path cloneA = dir / "a/clone";
    ASSERT_EQ(git(dir / "a", "clone " + quoted(remote) + " clone"), 0);
    ASSERT_TRUE(a.syncWith(cloneA).ok);
    ASSERT_EQ(git(cloneA, "add -A"), 0);
    ASSERT_EQ(git(cloneA, "commit -m start"), 0);
    ASSERT_EQ(git(cloneA, "push origin HEAD:main"), 0);

    fs::create_directories(dir / "b");
    ASSERT_EQ(git(dir / "b", "clone " + quoted(remote) + " clone"), 0);
    const fs::path cloneB = dir / "b/clone";
    SyncedLibrary b(dir / "b/library");
    ASSERT_TRUE(b.syncWith(cloneB).ok);

    // A renames "one" to "alpha" and edits its middle line, syncs, commits and pushes.
    {
        CodeLibrary::Command command(a.library);
        const int item = a.find("one");
        a.library.writeItemField(item, kFieldName, gb("alpha"));
        a.tree.setText(item, gb("alpha"));
    }
    a.setCode("alpha", subroutine("alpha", "A's middle"));
    ASSERT_TRUE(a.syncWith(cloneA).ok);
    ASSERT_EQ(git(cloneA, "add -A"), 0);
    ASSERT_EQ(git(cloneA, "commit -m 'A renames'"), 0);
    ASSERT_EQ(git(cloneA, "push origin HEAD:main"), 0);

    // B renames it to "beta" and edits the same line, syncs and commits, then pulls: git's own
    // merge, which cannot settle the two edits.
    {
        CodeLibrary::Command command(b.library);
        const int item = b.find("one");
        b.library.writeItemField(item, kFieldName, gb("beta"));
        b.tree.setText(item, gb("beta"));
    }
    const std::string bText = subroutine("beta", "B's middle");
    b.setCode("beta", bText);
    ASSERT_TRUE(b.syncWith(cloneB).ok);
    ASSERT_EQ(git(cloneB, "add -A"), 0);
    ASSERT_EQ(git(cloneB, "commit -m 'B renames'"), 0);
    git(cloneB, "pull --no-rebase --no-edit origin main");
    ASSERT_FALSE(filesWithMarkers(cloneB).empty()) << "git's merge left no conflict to sync";

    // "立即同步" at B.
    const sync::SyncOutcome atB = b.syncWith(cloneB);
    ASSERT_TRUE(atB.ok) << atB.error;
    EXPECT_EQ(atB.conflicts, 1);
    ASSERT_EQ(atB.steps.size(), 1u);
    EXPECT_EQ(atB.steps[0].action, sync::SyncAction::Conflict);
    for (const std::string& line : sync::describeSync(atB)) {
        EXPECT_EQ(line.find("listed twice"), std::string::npos) << line;
    }
    EXPECT_EQ(b.children(b.find("F")), (std::vector<std::string>{"beta", "beta (同步冲突)"}));
    EXPECT_EQ(b.code("beta"), bText);
    EXPECT_EQ(b.code("beta (同步冲突)"), subroutine("alpha", "A's middle"));
    for (const NodeRecordBytes& node : libraryRecords(b.library)) {
        for (const std::string& field : node.fields) {
            EXPECT_EQ(field.find("<<<<<<<"), std::string::npos) << utf8(field);
        }
    }
    EXPECT_EQ(filesWithMarkers(cloneB), std::vector<std::string>{});

    // B finishes the merge with what the sync wrote; A pulls and syncs to the same library.
    ASSERT_EQ(git(cloneB, "add -A"), 0);
    ASSERT_EQ(git(cloneB, "commit --no-edit"), 0);
    ASSERT_EQ(git(cloneB, "push origin HEAD:main"), 0);
    ASSERT_EQ(git(cloneA, "pull --no-rebase --no-edit origin main"), 0);
    const sync::SyncOutcome atA = a.syncWith(cloneA);
    ASSERT_TRUE(atA.ok) << atA.error;
    EXPECT_EQ(atA.conflicts, 0);
    EXPECT_EQ(libraryRecords(a.library), libraryRecords(b.library));
    EXPECT_EQ(gitStatus(cloneA), "");
    // And the next sync on either side has nothing to do.
    const sync::SyncOutcome again = b.syncWith(cloneB);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_TRUE(again.steps.empty());
    EXPECT_EQ(gitStatus(cloneB), "");
}

}  // namespace
}  // namespace codelark::testing
