// The short way of a sync, taken when only texts changed since the last one: it must give what
// the whole sync gives, byte for byte, and must never trust a stamp that could hide an edit.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "sync/entry_names.h"
#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

using Change = std::function<void(SyncedLibrary&, const fs::path& folder)>;

std::string baseText(const fs::path& file) {
    return readBytes(file);
}

void renameInLibrary(SyncedLibrary& lib, std::string_view from, std::string_view to) {
    CodeLibrary::Command command(lib.library);
    const int item = lib.find(from);
    lib.library.writeItemField(item, kFieldName, gb(to));
    lib.tree.setText(item, gb(to));
}

void setField(SyncedLibrary& lib, std::string_view name, int field, const std::string& bytes) {
    CodeLibrary::Command command(lib.library);
    lib.library.writeItemField(lib.find(name), field, bytes);
}

// A library synced once with its folder, closed, copied whole, and both opened again as a
// program or the command line would. The copy's base is rewritten for its own folder and
// without the record file's stamp, so that its syncs take the whole way.
struct Twins {
    TempDir dir;
    std::unique_ptr<SyncedLibrary> quick;
    std::unique_ptr<SyncedLibrary> whole;
    fs::path quickFolder = dir / "quick/folder";
    fs::path wholeFolder = dir / "whole/folder";

    Twins() {
        {
            SyncedLibrary lib(dir / "quick/library");
            const int f = lib.add(0, "F", kFolder);
            lib.add(f, "one", kSubroutine, ".子程序 one\r\n");
            lib.add(f, "two", kSubroutine, ".子程序 two\r\n");
            const int g = lib.add(0, "G", kFolder, ".程序集 G\r\n");
            lib.add(g, "four", kSubroutine, ".子程序 four\r\n");
            lib.add(0, "three", kDllCommand, ".DLL命令 three\r\n");
            lib.add(0, "broken");
            setField(lib, "broken", kFieldCode, std::string("\x81\x30 broken \xFF", 11));
            EXPECT_TRUE(lib.syncWith(quickFolder).ok);
        }
        fs::copy(dir / "quick", dir / "whole", fs::copy_options::recursive);
        const fs::path wholeBase = sync::syncBasePath(dir / "whole/library/Codelark.edb");
        std::string text = baseText(wholeBase);
        const std::string from = "folder\t" + sync::folderKey(quickFolder) + "\n";
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, from.size(), "folder\t" + sync::folderKey(wholeFolder) + "\n");
        const std::size_t records = text.find("\nrecords\t");
        EXPECT_NE(records, std::string::npos);
        text.erase(records + 1, text.find('\n', records + 1) - records);
        writeBytes(wholeBase, text);
        quick = std::make_unique<SyncedLibrary>(dir / "quick/library");
        whole = std::make_unique<SyncedLibrary>(dir / "whole/library");
    }
};

// Rewrites a file with as many bytes and gives it back its modification time.
void rewriteKeepingSizeAndTime(const fs::path& file, std::string_view text) {
    const fs::file_time_type time = fs::last_write_time(file);
    ASSERT_EQ(fs::file_size(file), text.size());
    writeBytes(file, text);
    fs::last_write_time(file, time);
}

TEST(TextSync, GivesWhatTheWholeSyncGives) {
    struct Case {
        const char* what;
        Change change;
        bool textsOnly;  // whether the short way can take it
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](SyncedLibrary&, const fs::path&) {}, true},
        {"a file edited",
         [](SyncedLibrary&, const fs::path& f) {
             writeBytes(f / "F/one.e.txt", ".子程序 one\r\n返回 (1)\r\n");
         },
         true},
        {"a code edited in the library",
         [](SyncedLibrary& l, const fs::path&) {
             l.setCode("three", ".DLL命令 three, 整数型\r\n");
         },
         true},
        {"other nodes on each side",
         [](SyncedLibrary& l, const fs::path& f) {
             writeBytes(f / "F/two.e.txt", "folder's two");
             l.setCode("one", "library's one");
             l.setCode("four", "library's four");
         },
         true},
        {"a folder node's code edited in the folder",
         [](SyncedLibrary&, const fs::path& f) { writeBytes(f / "G/.code.txt", ".程序集 G2\r\n"); },
         true},
        {"a folder node's code edited in the library",
         [](SyncedLibrary& l, const fs::path&) { l.setCode("G", ".程序集 G3\r\n"); }, true},
        {"texts with NUL, lone CR and four-byte characters",
         [](SyncedLibrary& l, const fs::path&) {
             setField(l, "two", kFieldCode, std::string("a\0b\rc\r\n\x95\x32\x82\x36", 11));
         },
         true},
        {"a file that is not UTF-8",
         [](SyncedLibrary&, const fs::path& f) {
             writeBytes(f / "three.e.txt", "\xB7\xB5\xBB\xD8 (1)");  // GB18030 bytes
         },
         true},
        {"the file of a text that is not GB18030 edited",
         [](SyncedLibrary&, const fs::path& f) { writeBytes(f / "broken.e.txt", "mended"); }, true},
        {"a file rewritten with its size and modification time kept",
         [](SyncedLibrary&, const fs::path& f) {
             rewriteKeepingSizeAndTime(f / "F/one.e.txt", ".子程序 uno\r\n");
         },
         true},
        {"a file touched, its text the same",
         [](SyncedLibrary&, const fs::path& f) {
             const fs::path file = f / "F/two.e.txt";
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
         },
         true},
        {"the same text on both sides",
         [](SyncedLibrary& l, const fs::path& f) {
             writeBytes(f / "F/one.e.txt", "same");
             l.setCode("one", "same");
         },
         false},
        {"a folder node's code emptied in the library",
         [](SyncedLibrary& l, const fs::path&) { l.setCode("G", ""); }, false},
        {"a text that is not GB18030 set in the library",
         [](SyncedLibrary& l, const fs::path&) {
             setField(l, "one", kFieldCode, std::string("\xFF\xFE half", 7));
         },
         false},
        {"the text that was not GB18030 mended in the library",
         [](SyncedLibrary& l, const fs::path&) { l.setCode("broken", "mended"); }, false},
        {"a remark edited in the library",
         [](SyncedLibrary& l, const fs::path&) { setField(l, "two", kFieldRemark, gb("备注")); },
         false},
        {"a node renamed in the library",
         [](SyncedLibrary& l, const fs::path&) { renameInLibrary(l, "one", "uno"); }, false},
        {"a leaf deleted in the folder",
         [](SyncedLibrary&, const fs::path& f) {
             fs::remove(f / "F/two.e.txt");
             std::string listing = readBytes(f / "F/.children");
             listing.erase(listing.rfind('\n', listing.size() - 2) + 1);
             writeBytes(f / "F/.children", listing);
         },
         false},
        {"a name changed in a listing, its size and time kept",
         [](SyncedLibrary&, const fs::path& f) {
             std::string listing = readBytes(f / "F/.children");
             const std::size_t at = listing.rfind("\tone\t");
             ASSERT_NE(at, std::string::npos);
             listing.replace(at, 5, "\tuno\t");
             rewriteKeepingSizeAndTime(f / "F/.children", listing);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Twins twins;
        c.change(*twins.quick, twins.quickFolder);
        c.change(*twins.whole, twins.wholeFolder);
        const sync::SyncOutcome quick = twins.quick->syncWith(twins.quickFolder);
        const sync::SyncOutcome whole = twins.whole->syncWith(twins.wholeFolder);
        ASSERT_TRUE(quick.ok) << quick.error;
        ASSERT_TRUE(whole.ok) << whole.error;
        EXPECT_FALSE(whole.textsOnly);
        EXPECT_EQ(quick.textsOnly, c.textsOnly);
        EXPECT_EQ(sync::describeSync(quick), sync::describeSync(whole));
        EXPECT_EQ(quick.libraryChanged, whole.libraryChanged);
        EXPECT_EQ(folderBytes(twins.quickFolder), folderBytes(twins.wholeFolder));
        EXPECT_EQ(libraryRecords(twins.quick->library), libraryRecords(twins.whole->library));
        // Both agree there is nothing left to do, and the next sync goes the short way.
        for (auto [lib, folder] : {std::pair{twins.quick.get(), twins.quickFolder},
                                   std::pair{twins.whole.get(), twins.wholeFolder}}) {
            const sync::SyncOutcome again = lib->syncWith(folder);
            EXPECT_TRUE(again.ok) << again.error;
            EXPECT_TRUE(again.steps.empty()) << sync::describeSync(again).front();
            EXPECT_EQ(again.filesWritten + again.filesRemoved, 0);
            EXPECT_TRUE(lib->syncWith(folder).textsOnly);
        }
    }
}

// An edit that keeps size, modification time and even the file's identity still changes the
// file's status time, which the stamp holds too.
TEST(TextSync, AnEditThatKeepsSizeAndTimeIsTaken) {
    Twins twins;
    const fs::path file = twins.quickFolder / "three.e.txt";
    rewriteKeepingSizeAndTime(file, ".DLL命令 THREE\r\n");
    const sync::SyncOutcome outcome = twins.quick->syncWith(twins.quickFolder);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.textsOnly);
    EXPECT_EQ(outcome.fromFolder, 1);
    EXPECT_EQ(twins.quick->code("three"), ".DLL命令 THREE\r\n");
}

// An entry added anywhere changes its directory's stamp; the new node's identifier is drawn at
// random, so this case is not compared with a twin.
TEST(TextSync, ANewFileIsTakenTheWholeWay) {
    Twins twins;
    writeBytes(twins.quickFolder / "G/five.e.txt", ".子程序 five");
    const sync::SyncOutcome outcome = twins.quick->syncWith(twins.quickFolder);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_FALSE(outcome.textsOnly);
    EXPECT_EQ(twins.quick->children(twins.quick->find("G")),
              (std::vector<std::string>{"four", "five"}));
}

// A file whose time is not older than the base's own may still change within that tick of the
// clock without its stamp showing it: its stamp is written so that it never matches.
TEST(TextSync, AStampAsNewAsTheBaseIsReadAgainNextTime) {
    TempDir dir;
    sync::SyncBase base;
    base.folder = sync::folderKey(dir / "folder");
    base.tree.nodes["0190a3b4c5d6e7f8a9b0"].content.name = "a";
    base.tree.nodes["0190a3b4c5d6e7f8a9b1"].content.name = "b";
    base.tree.children[""] = {"0190a3b4c5d6e7f8a9b0", "0190a3b4c5d6e7f8a9b1"};
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    base.files["0190a3b4c5d6e7f8a9b0"] = {"a.e.txt", 1, now - 60'000'000'000, now - 60'000'000'000,
                                          7};
    base.files["0190a3b4c5d6e7f8a9b1"] = {"b.e.txt", 1, now + 60'000'000'000, now + 60'000'000'000,
                                          8};
    base.watched = {{"", 0, now + 60'000'000'000, now + 60'000'000'000, 9}};
    ASSERT_TRUE(sync::writeSyncBase(dir / "Codelark.sync", base));
    const std::optional<sync::SyncBase> back =
        sync::readSyncBase(dir / "Codelark.sync", dir / "folder");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->files.at("0190a3b4c5d6e7f8a9b0"), base.files.at("0190a3b4c5d6e7f8a9b0"));
    EXPECT_NE(back->files.at("0190a3b4c5d6e7f8a9b1"), base.files.at("0190a3b4c5d6e7f8a9b1"));
    EXPECT_NE(back->watched.at(0), base.watched.at(0));
}

// A base written before stamps held change times and file numbers still reads: its first sync
// takes the whole way and finds nothing to do.
TEST(TextSync, ABaseOfTheFirstFormStillServes) {
    Twins twins;
    const fs::path file = sync::syncBasePath(twins.quick->edb());
    std::string old = "codelark-sync 1\n";
    const std::string text = baseText(file);
    for (std::size_t start = text.find('\n') + 1; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("records\t") || line.starts_with("watch\t")) {
            continue;
        }
        if (line.starts_with("node\t")) {
            // node, id, parent, kind, expanded, code, remark, size, time | change time, inode
            std::size_t at = 0;
            for (int field = 0; field < 9; ++field) {
                at = line.find('\t', at) + 1;
            }
            const std::size_t cut = line.find('\t', line.find('\t', at) + 1);
            line.erase(at - 1, cut - at + 1);
        }
        old += line + "\n";
    }
    writeBytes(file, old);
    const sync::SyncOutcome first = twins.quick->syncWith(twins.quickFolder);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_FALSE(first.textsOnly);
    EXPECT_TRUE(first.steps.empty());
    EXPECT_EQ(first.filesWritten + first.filesRemoved, 0);
    EXPECT_TRUE(twins.quick->syncWith(twins.quickFolder).textsOnly);
}

}  // namespace
}  // namespace codelark::testing
