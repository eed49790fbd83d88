// A search index that is missing, cut short, overwritten, of another version, out of date or left
// half built by a killed run: the library opens as always, searches answer right at once (by
// scanning), the index is built anew and then answers right.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "index/index_build.h"
#include "index/index_file.h"
#include "index/quick_find.h"
#include "index/search_index.h"
#include "tests/index/random_library.h"

// The process environment, handed to posix_spawn so the child runs with the test's own variables.
extern char** environ;

namespace codelark::index {
namespace {

using testing::gb;
using testing::LibraryFixture;
using testing::RandomLibrary;

// The index file sits next to the library, and IndexFile::pathFor names it from the .edb path.
std::filesystem::path indexPath(LibraryFixture& lib) {
    return IndexFile::pathFor(lib.edbPath());
}

// With truncate, the file is emptied and the bytes are written from its start. Without it, in and
// out together keep the old contents, and the bytes overwrite them from offset 4096 on, leaving
// the first 4096 bytes as they were.
void writeBytes(const std::filesystem::path& path, const std::string& bytes, bool truncate) {
    std::ofstream out(path, std::ios::binary | (truncate ? std::ios::trunc : std::ios::in));
    out.seekp(truncate ? 0 : 4096);
    out << bytes;
}

// One way to spoil the index. apply runs on a library whose index has just been built whole and
// closed.
struct Damage {
    const char* what;
    std::function<void(LibraryFixture&)> apply;
};

const Damage kDamages[] = {
    {"deleted", [](LibraryFixture& lib) { std::filesystem::remove(indexPath(lib)); }},
    {"truncated",
     [](LibraryFixture& lib) {
         std::filesystem::resize_file(indexPath(lib),
                                      std::filesystem::file_size(indexPath(lib)) / 2);
     }},
    {"garbage over everything",
     [](LibraryFixture& lib) { writeBytes(indexPath(lib), std::string(50000, '\x5a'), true); }},
    {"garbage inside",
     [](LibraryFixture& lib) { writeBytes(indexPath(lib), std::string(20000, '\xa5'), false); }},
    {"empty file", [](LibraryFixture& lib) { writeBytes(indexPath(lib), "", true); }},
    {"another version",
     [](LibraryFixture& lib) {
         // Opens the index as a plain SQLite file and sets the version recorded in codelark_index
         // to 99, leaving everything else as built.
         sqlite3* db = nullptr;
         sqlite3_open(indexPath(lib).c_str(), &db);
         sqlite3_exec(db, "UPDATE codelark_index SET version = 99", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"store changed behind its back",
     [](LibraryFixture& lib) {
         // Writes while no index is attached, so the index on disk still holds the old code and
         // name. The tree's text is set too, because the scan the answers are checked against
         // reads names from the tree.
         lib.library.writeItemField(1, kFieldCode, gb("新的代码 NewCodeText"));
         lib.library.writeItemField(2, kFieldName, gb("改过的名字"));
         lib.tree.setText(2, gb("改过的名字"));
     }},
    {"a build file left behind",
     [](LibraryFixture& lib) {
         // Leaves a file at the build path with no index beside it. The test expects that file to
         // be gone once the new build ends.
         std::filesystem::remove(indexPath(lib));
         writeBytes(buildPathFor(indexPath(lib)), "half a build", true);
     }},
};

// Quick find through the index equals quick find by scanning for a few queries.
void expectRightAnswers(LibraryFixture& lib, SearchIndex& index, const char* what) {
    // NewCodeText and 改过的 find the texts written by the damages above. qw and ＡB, being under
    // three characters, only search names. The remaining queries go through the index's grams.
    for (const char* q : {"NewCodeText", "改过的", "取文件", "abc", "qw", "ＡB", "文件名"}) {
        EXPECT_EQ(quickFind(lib.tree, lib.store, &index, gb(q)),
                  quickFind(lib.tree, lib.store, nullptr, gb(q)))
            << what << ": " << q;
    }
}

// Each damage gets a fresh library filled from seed 7, so every round starts from the same 200
// nodes.
TEST(IndexDamageTest, DamagedIndexIsRebuiltAndAnswersRight) {
    for (const Damage& damage : kDamages) {
        LibraryFixture lib;
        RandomLibrary random(7);
        random.fill(lib, 200);
        {
            // The first index is built at once and goes out of scope before the damage, so its
            // file is closed when it is spoiled.
            SearchIndex first;
            first.attach(lib.store, SearchIndex::Build::AtOnce);
            ASSERT_EQ(first.state(), SearchIndex::State::Ready) << damage.what;
        }
        damage.apply(lib);
        SearchIndex index;
        // Attached without AtOnce, the build runs behind. The answers checked before waitForBuild
        // must already be right, so nothing from the damaged file may show in them.
        index.attach(lib.store);
        expectRightAnswers(lib, index, damage.what);
        index.waitForBuild();
        expectRightAnswers(lib, index, damage.what);
        EXPECT_EQ(index.state(), SearchIndex::State::Ready) << damage.what;
        // A value from candidates means the rebuilt index answers a three-character query itself,
        // rather than leaving it to the scan.
        EXPECT_TRUE(index.candidates(TextColumn::Code, gb("取文件")).has_value()) << damage.what;
        EXPECT_FALSE(std::filesystem::exists(buildPathFor(indexPath(lib)))) << damage.what;
    }
}

// The restore puts other store files in place and reopens them under the running index.
TEST(IndexDamageTest, StoreFilesReplacedWhileOpenAreIndexedAnew) {
    LibraryFixture lib;
    RandomLibrary random(5);
    random.fill(lib, 100);
    SearchIndex index;
    index.attach(lib.store, SearchIndex::Build::AtOnce);
    // The other library holds two nodes whose code and name match the checked queries. Both stores
    // are closed so their files can be copied over lib's, while the index stays attached to
    // lib.store.
    LibraryFixture other;
    other.add(0, "NewCodeText", 2, "取文件 abc");
    other.add(0, "改过的名字", 2, "");
    other.store.closeStore();
    lib.store.closeStore();
    for (const char* file : {"Codelark.edb", "Codelark.edt"}) {
        std::filesystem::copy_file(other.dir.path() / file, lib.dir.path() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(lib.library.openLibrary(lib.edbPath()));
    // The first check runs right after the reopen; the second runs once the index has rebuilt.
    expectRightAnswers(lib, index, "restored");
    index.waitForBuild();
    EXPECT_EQ(index.state(), SearchIndex::State::Ready);
    expectRightAnswers(lib, index, "restored, index rebuilt");
}

// 300 nodes with codes of 20 KB: a build long enough to be stopped in the middle.
void fillWithLongCodes(LibraryFixture& lib, RandomLibrary& random) {
    // Every item from 1 on gets at least 20000 bytes of random code and words, all written inside
    // one Command on the library.
    random.fill(lib, 300);
    CodeLibrary::Command command(lib.library);
    for (int i = 1; i < lib.tree.count(); ++i) {
        std::string code;
        while (code.size() < 20000) {
            code += random.code() + random.words(12);
        }
        lib.library.writeItemField(i, kFieldCode, code);
    }
}

// Names, not full paths, of the files in the library folder whose name contains .edx anywhere.
// Files named after the index with something added therefore count along with the index itself.
std::vector<std::filesystem::path> indexFiles(LibraryFixture& lib) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(lib.dir.path())) {
        if (entry.path().filename().string().find(".edx") != std::string::npos) {
            files.push_back(entry.path().filename());
        }
    }
    return files;
}

TEST(IndexDamageTest, KilledDuringABuildTheNextStartBuildsAgain) {
    LibraryFixture lib;
    RandomLibrary random(11);
    fillWithLongCodes(lib, random);
    // The child is killed after 50, 200 and 600 ms, to catch it at different points. The index is
    // removed before each round, so every child has a whole index to build.
    for (const int delayMs : {50, 200, 600}) {
        std::filesystem::remove(indexPath(lib));
        const std::string dir = lib.dir.path().string();
        // CODELARK_CLI names the command-line program, which is asked to search the library folder
        // for abc.
        char* argv[] = {const_cast<char*>(CODELARK_CLI), const_cast<char*>("search"),
                        const_cast<char*>(dir.c_str()), const_cast<char*>("abc"), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, CODELARK_CLI, nullptr, nullptr, argv, environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        // waitpid makes sure the killed child has ended before the index is attached to the same
        // files.
        waitpid(child, &status, 0);

        SearchIndex index;
        index.attach(lib.store);
        expectRightAnswers(lib, index, "killed build");
        index.waitForBuild();
        EXPECT_EQ(index.state(), SearchIndex::State::Ready);
        expectRightAnswers(lib, index, "rebuilt after a killed build");
    }
}

// A build cancelled (the program closing) in any of its steps ends without a file of its own
// left behind; one that ended first left a whole index.
TEST(IndexDamageTest, ACancelledBuildLeavesNothingBehind) {
    LibraryFixture lib;
    RandomLibrary random(12);
    fillWithLongCodes(lib, random);
    // The delays run from 0 ms, which may cancel before any work is done, up to 400 ms, which may
    // let the build end first. Both outcomes are accepted, and the files each one leaves are
    // checked.
    for (const int delayMs : {0, 1, 5, 20, 60, 150, 400}) {
        std::filesystem::remove(indexPath(lib));
        std::atomic<bool> cancel{false};
        bool built = false;
        // built is written only on the build thread and read only after join.
        std::thread build([&] { built = buildIndex(lib.edbPath(), cancel); });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        cancel = true;
        build.join();
        if (!built) {
            // The message is built only when the check fails, and then the list has a first entry
            // to print.
            EXPECT_TRUE(indexFiles(lib).empty()) << delayMs << " ms: " << indexFiles(lib)[0];
            continue;
        }
        // A build that returned true leaves exactly one file, the index itself.
        EXPECT_EQ(indexFiles(lib), std::vector<std::filesystem::path>{"Codelark.edx"});
        SearchIndex index;
        index.attach(lib.store, SearchIndex::Build::AtOnce);
        EXPECT_EQ(index.state(), SearchIndex::State::Ready);
        expectRightAnswers(lib, index, "a build that ended before its cancel");
    }
}

}  // namespace
}  // namespace codelark::index
