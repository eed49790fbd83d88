// Two-way sync of a library with its folder form: which side's version stays, what is deleted,
// conflicts kept as siblings, bad folders refused whole, and only the files that must change
// are written.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "sync/listing.h"
#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// A library with a folder "F" holding "one" and "two", and "three" at the top, synced once.
struct SyncCase {
    TempDir dir;
    SyncedLibrary lib{dir / "library"};
    fs::path folder = dir / "folder";

    // Builds the tree and syncs once, so both sides start out equal. A failed first sync is
    // reported by the EXPECT here, in whichever test made the case.
    SyncCase() {
        const int f = lib.add(0, "F", kFolder);
        lib.add(f, "one", kSubroutine, ".子程序 one\r\n");
        lib.add(f, "two", kSubroutine, ".子程序 two\r\n");
        lib.add(0, "three", kDllCommand, ".DLL命令 three\r\n");
        EXPECT_TRUE(lib.syncWith(folder).ok);
    }

    // Relative paths are taken under the sync folder. setFile creates missing parent directories
    // through writeBytes.
    std::string file(const std::string& relative) { return readBytes(folder / relative); }
    void setFile(const std::string& relative, std::string_view text) {
        writeBytes(folder / relative, text);
    }
    // The listing line of a node, edited by `edit` (as a hand or a git merge would).
    void editListing(const std::string& relative,
                     const std::function<std::string(std::string)>& edit) {
        // Reads the file, passes its text through edit and writes the result back.
        setFile(relative, edit(file(relative)));
    }
};

TEST(FolderSync, EachSideTakesWhatChangedOnlyOnTheOther) {
    SyncCase c;
    // The folder changes one and the library changes three. Each change crosses to the other side,
    // counted once from the folder and once to the folder.
    c.setFile("F/one.e.txt", ".子程序 one\r\n返回 (1)\r\n");
    c.lib.setCode("three", ".DLL命令 three, 整数型\r\n");
    const sync::SyncOutcome outcome = c.lib.syncWith(c.folder);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(c.lib.code("one"), ".子程序 one\r\n返回 (1)\r\n");
    EXPECT_EQ(c.file("three.e.txt"), ".DLL命令 three, 整数型\r\n");
    EXPECT_EQ(outcome.fromFolder, 1);
    EXPECT_EQ(outcome.toFolder, 1);
    EXPECT_EQ(outcome.conflicts, 0);
    // A second sync finds nothing to do.
    const sync::SyncOutcome again = c.lib.syncWith(c.folder);
    // With both sides already equal, a second sync plans no steps and writes nothing.
    EXPECT_TRUE(again.steps.empty());
    EXPECT_EQ(again.filesWritten, 0);
}

TEST(FolderSync, ChangedOnBothSidesKeepsTheLibraryAndTheFolderAsASibling) {
    SyncCase c;
    c.setFile("F/two.e.txt", "c.folder's two");
    // Both sides change two after the last sync. The library's text stays in the library and in
    // two.e.txt. The folder's text becomes a sibling listed after two, with the conflict suffix,
    // and gets its own file.
    c.lib.setCode("two", "library's two");
    const sync::SyncOutcome outcome = c.lib.syncWith(c.folder);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.conflicts, 1);
    EXPECT_EQ(c.lib.children(c.lib.find("F")),
              (std::vector<std::string>{"one", "two", "two (同步冲突)"}));
    EXPECT_EQ(c.lib.code("two"), "library's two");
    EXPECT_EQ(c.lib.code("two (同步冲突)"), "c.folder's two");
    EXPECT_EQ(c.file("F/two.e.txt"), "library's two");
    EXPECT_EQ(c.file("F/two (同步冲突).e.txt"), "c.folder's two");
}

TEST(FolderSync, DeletionsFollowUnlessTheOtherSideChangedTheNode) {
    struct Case {
        const char* what;
        std::function<void(SyncCase&)> change;
        std::vector<std::string> topAfter;
        std::vector<std::string> inFAfter;
    };
    const std::vector<Case> cases = {
        {"deleted in the folder, unchanged in the library",
         [](SyncCase& c) {
             fs::remove(c.folder / "three.e.txt");
             c.editListing(".children", [](std::string s) {
                 // Drops the listing's last line, which names three. Searching back from size
                 // minus 2 skips the final newline, so the cut falls just after the newline before
                 // the last line. For example, "a\nb\n" becomes "a\n".
                 return s.substr(0, s.rfind('\n', s.size() - 2) + 1);
             });
         },
         {"F"},
         {"one", "two"}},
        {"deleted in the library, unchanged in the folder",
         [](SyncCase& c) {
             // Deletes one the way the library does, while a Command is alive: the record is
             // marked deleted and the tree item is removed.
             CodeLibrary::Command command(c.lib.library);
             const int one = c.lib.find("one");
             c.lib.store.markDeleted(c.lib.tree.value(one));
             c.lib.tree.remove(one);
         },
         {"F", "three"},
         {"two"}},
        {"deleted in the folder, changed in the library",
         [](SyncCase& c) {
             fs::remove_all(c.folder / "F");
             c.editListing(".children", [](std::string s) {
                 const std::size_t line = s.find('\n') + 1;
                 // Erases the second line, from just after the first newline through the next one.
                 // For "a\nb\nc\n", line is 2, the next newline is at 3, so 2 bytes go and
                 // "a\nc\n" is left.
                 return s.erase(line, s.find('\n', line) + 1 - line);
             });
             // Because two changed in the library, F survives holding only two, while one, which
             // was unchanged, follows the deletion.
             c.lib.setCode("two", "changed");
         },
         {"F", "three"},
         {"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncCase fresh;
        c.change(fresh);
        const sync::SyncOutcome outcome = fresh.lib.syncWith(fresh.folder);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(fresh.lib.children(0), c.topAfter);
        const int f = fresh.lib.find("F");
        EXPECT_EQ(f < 0 ? std::vector<std::string>{} : fresh.lib.children(f), c.inFAfter);
        // The folder shows the same tree.
        SyncedLibrary check(fresh.dir / "check");
        EXPECT_TRUE(check.syncWith(fresh.folder).ok);
    }
}

TEST(FolderSync, AFileWithoutListingBecomesANewLeaf) {
    SyncCase c;
    // Two files with no listing: one starting with a UTF-8 byte order mark, and one whose bytes
    // come from gb. Both become leaves appended after the listed nodes and take their name from
    // the file stem. The mark is dropped from the text.
    c.setFile("F/dropped.txt", "\xEF\xBB\xBF.子程序 dropped\r\n");
    c.setFile("F/gbk.txt", gb(".子程序 乙\r\n"));
    const sync::SyncOutcome outcome = c.lib.syncWith(c.folder);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(c.lib.children(c.lib.find("F")),
              (std::vector<std::string>{"one", "two", "dropped", "gbk"}));
    EXPECT_EQ(c.lib.code("dropped"), ".子程序 dropped\r\n");
    EXPECT_EQ(c.lib.code("gbk"), ".子程序 乙\r\n");
    // The new leaf's tree image is kSubroutine.
    EXPECT_EQ(c.lib.tree.image(c.lib.find("dropped")), kSubroutine);
    EXPECT_TRUE(fs::exists(c.folder / "F/dropped.e.txt"));
    // The unlisted file is replaced by one with the folder's .e.txt name.
    EXPECT_FALSE(fs::exists(c.folder / "F/dropped.txt"));
}

TEST(FolderSync, ABadFolderIsNamedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(SyncCase&)> spoil;
        const char* named;  // the file the message names
    };
    const std::vector<Case> cases = {
        {"garbled listing", [](SyncCase& c) { c.setFile("F/.children", "<<<<<<< HEAD\n"); },
         "F/.children"},
        {"missing listing", [](SyncCase& c) { fs::remove(c.folder / "F/.children"); },
         "F/.children"},
        {"bad identifier",
         [](SyncCase& c) {
             // Overwrites the first three characters of the second line, which turns that line's
             // identifier invalid.
             c.editListing("F/.children",
                           [](std::string s) { return s.replace(s.find('\n') + 1, 3, "xyz"); });
         },
         "F/.children"},
        {"listed file missing", [](SyncCase& c) { fs::remove(c.folder / "F/one.e.txt"); },
         "F/.children"},
        {"invalid file name in a listing",
         [](SyncCase& c) {
             // Replaces the nine characters of one.e.txt with a name that climbs out of the
             // folder.
             c.editListing("F/.children", [](std::string s) {
                 const std::size_t at = s.find("one.e.txt");
                 return s.replace(at, 9, "../x.e.txt");
             });
         },
         "F/.children"},
        {"symbolic link",
         [](SyncCase& c) { fs::create_directory_symlink(c.folder, c.folder / "F/loop"); },
         "F/loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncCase fresh;
        fresh.setFile("F/two.e.txt", "changed in the folder");
        // Both sides have pending changes, so any partial sync would show up in the byte or record
        // snapshots taken next.
        fresh.lib.setCode("one", "changed in the library");
        c.spoil(fresh);
        const auto folderBefore = folderBytes(fresh.folder);
        const auto libraryBefore = libraryRecords(fresh.lib.library);
        const sync::SyncOutcome outcome = fresh.lib.syncWith(fresh.folder);
        EXPECT_FALSE(outcome.ok);
        // The error must carry the full path of the offending file.
        EXPECT_NE(outcome.error.find((fresh.folder / c.named).string()), std::string::npos)
            << outcome.error;
        EXPECT_EQ(libraryRecords(fresh.lib.library), libraryBefore);
        // The folder is refused as a whole: the library records and the folder bytes equal the
        // snapshots taken before the sync.
        EXPECT_EQ(folderBytes(fresh.folder), folderBefore);
    }
}

// A node that two listings name (moved to two places on two machines, merged by git) is one
// node; the text of its second file is kept beside it as a conflict copy, and the file goes.
TEST(FolderSync, ANodeListedTwiceIsOneNodeWithTheOtherTextBesideIt) {
    SyncCase c;
    const std::string top = c.file(".children");
    // Takes the top listing's last line, three's, with its newline. Appending it to F's listing
    // makes two listings name the same identifier, and the file it points to under F holds "x".
    const std::string line = top.substr(top.rfind('\n', top.size() - 2) + 1);
    c.setFile("F/.children", c.file("F/.children") + line);
    c.setFile("F/three.e.txt", "x");
    const sync::SyncOutcome outcome = c.lib.syncWith(c.folder);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.conflicts, 1);
    int named = 0;
    int copies = 0;
    std::set<std::string> codes;
    // Index 0 is the root, so the count starts at 1 and covers every node by name.
    for (int i = 1; i < c.lib.tree.count(); ++i) {
        const std::string name = utf8(c.lib.tree.text(i));
        named += name == "three" ? 1 : 0;
        copies += name == "three (同步冲突)" ? 1 : 0;
        if (name.starts_with("three")) {
            codes.insert(utf8(c.lib.library.readItemField(i, kFieldCode)));
        }
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(copies, 1);
    // One node keeps the original text and the conflict copy holds "x", in whichever order.
    EXPECT_EQ(codes, (std::set<std::string>{"x", ".DLL命令 three\r\n"}));
    // The folder shows the library again: each node listed once, in one file.
    const sync::SyncOutcome again = c.lib.syncWith(c.folder);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_TRUE(again.steps.empty());
    const std::string listings = c.file(".children") + c.file("F/.children");
    // The identifier is the text before the first tab. find and rfind meeting means it occurs
    // exactly once across both listings.
    const std::string id = line.substr(0, line.find('\t'));
    EXPECT_NE(listings.find(id), std::string::npos);
    EXPECT_EQ(listings.find(id), listings.rfind(id));
}

// The user's own .gitattributes (Git LFS, say) keeps every line; the two lines the folder needs
// are added once, and a sync after that leaves the file alone.
TEST(FolderSync, TheUsersGitattributesKeepTheirLines) {
    const std::string lfs =
        "*.psd filter=lfs diff=lfs merge=lfs -text\r\n*.zip filter=lfs diff=lfs merge=lfs -text";
    // Each pair is the file before and after the sync. A missing "* -text" or ".children
    // merge=union" line is appended in the file's own line ending: CRLF in the first case, with a
    // line end added after an unterminated last line. Lines already present are not added again,
    // and an empty file gets both lines with LF.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {lfs, lfs + "\r\n* -text\r\n.children merge=union\r\n"},
        {"*.png binary\n.children merge=union\n", "*.png binary\n.children merge=union\n* -text\n"},
        {"* -text\n.children merge=union\n# mine\n", "* -text\n.children merge=union\n# mine\n"},
        {"", "* -text\n.children merge=union\n"},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        // When fresh is true the attributes exist before the first sync. Otherwise the folder is
        // synced first and one is changed, so the next sync still has work to do.
        for (const bool fresh : {true, false}) {
            TempDir dir;
            SyncedLibrary lib(dir / "library");
            lib.add(0, "one", kSubroutine, ".子程序 one\r\n");
            const fs::path folder = dir / "folder";
            if (!fresh) {
                ASSERT_TRUE(lib.syncWith(folder).ok);
                lib.setCode("one", ".子程序 one\r\n' changed\r\n");
            }
            writeBytes(folder / ".gitattributes", before);
            const sync::SyncOutcome first = lib.syncWith(folder);
            ASSERT_TRUE(first.ok) << first.error;
            EXPECT_EQ(readBytes(folder / ".gitattributes"), after);
            const sync::SyncOutcome second = lib.syncWith(folder);
            ASSERT_TRUE(second.ok) << second.error;
            // The attributes and everything else are already in place, so the second sync writes
            // no file.
            EXPECT_EQ(second.filesWritten, 0);
            EXPECT_EQ(readBytes(folder / ".gitattributes"), after);
        }
    }
}

// Which files a change of the library rewrites, by comparing the folder's bytes before and after.
TEST(FolderSync, OnlyTheFilesOfWhatChangedAreWritten) {
    struct Case {
        const char* what;
        std::function<void(SyncedLibrary&)> change;
        std::set<std::string> changedFiles;
    };
    const std::vector<Case> cases = {
        {"edit one node", [](SyncedLibrary& l) { l.setCode("two", "edited"); }, {"F/two.e.txt"}},
        {"create a node",
         [](SyncedLibrary& l) { l.add(l.find("F"), "four"); },
         {"F/four.e.txt", "F/.children"}},
        {"rename a node",
         [](SyncedLibrary& l) {
             CodeLibrary::Command command(l.library);
             const int one = l.find("one");
             l.library.writeItemField(one, kFieldName, gb("uno"));
             // The name field and the tree text are both set, the way the library renames a node.
             l.tree.setText(one, gb("uno"));
         },
         {"F/one.e.txt", "F/uno.e.txt", "F/.children"}},
        {"move a leaf to another folder",
         [](SyncedLibrary& l) {
             CodeLibrary::Command command(l.library);
             const int three = l.find("three");
             TreeNode* node = l.tree.node(three);
             const int record = node->value;
             const std::string name = node->text;
             l.tree.remove(three);
             // The move keeps the same record: it is removed from the top and appended under F
             // with its name and kind. So both listings change, and the file moves.
             l.tree.appendChild(l.tree.node(l.find("F")), name, kDllCommand, record);
         },
         {"three.e.txt", "F/three.e.txt", ".children", "F/.children"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncCase fresh;
        const auto before = folderBytes(fresh.folder);
        c.change(fresh.lib);
        ASSERT_TRUE(fresh.lib.syncWith(fresh.folder).ok);
        const auto after = folderBytes(fresh.folder);
        std::set<std::string> changed;
        // A path counts as changed if it vanished or its bytes differ, or, in the next loop, if it
        // is new. That is why removed old names appear in the expected sets.
        for (const auto& [path, bytes] : before) {
            const auto now = after.find(path);
            if (now == after.end() || now->second != bytes) {
                changed.insert(path);
            }
        }
        for (const auto& [path, bytes] : after) {
            if (before.count(path) == 0) {
                changed.insert(path);
            }
        }
        EXPECT_EQ(changed, c.changedFiles);
    }
}

}  // namespace
}  // namespace codelark::testing
