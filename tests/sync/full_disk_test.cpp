// The command line's writing commands on a full disk (a small tmpfs, filled): each says that it
// failed and exits non-zero, reports nothing as done, and leaves the library and the folder as
// they were, so that no node ends up nowhere.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>

#include "tests/sync/cli_run.h"
#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// A small file system of its own, mounted for the test's life.
class SmallDisk final {
public:
    explicit SmallDisk(const fs::path& where) : where_(where) {
        fs::create_directories(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=8m") == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount(where_.c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // Fills the disk but for about `room` bytes.
    void fill(std::size_t room) {
        const fs::path filler = where_ / "filler";
        std::FILE* out = std::fopen(filler.c_str(), "wb");
        const std::string block(64 * 1024, '\0');
        std::size_t written = 0;
        while (out != nullptr && std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
            written += block.size();
        }
        if (out != nullptr) {
            std::fclose(out);
        }
        fs::resize_file(filler, written > room ? written - room : 0);
    }
    void empty() { fs::remove(where_ / "filler"); }

private:
    fs::path where_;
    bool mounted_ = false;
};

// A text that does not fit into what is left.
std::string bigCode(std::string_view name) {
    std::string code = ".子程序 " + std::string(name) + "\r\n";
    for (int line = 0; code.size() < 600 * 1024; ++line) {
        code += "' line " + std::to_string(line) + " of a long subroutine, filled with text\r\n";
    }
    return code;
}

struct Scene {
    TempDir dir;
    fs::path disk = dir / "disk";
    fs::path libraryDir = disk / "library";
    fs::path folder = disk / "folder";
    fs::path sources = dir / "sources";  // not on the small disk

    void makeLibrary() {
        SyncedLibrary lib(libraryDir);
        const int f = lib.add(0, "F", kFolder);
        lib.add(f, "one", kSubroutine, ".子程序 one\r\n");
        lib.add(0, "two", kSubroutine, ".子程序 two\r\n");
        EXPECT_TRUE(lib.syncWith(folder).ok);
    }
};

struct DiskCase {
    const char* what;
    std::function<void(Scene&)> prepare;  // before the disk is filled
    std::function<std::string(Scene&)> arguments;
    const char* reported;  // what the command says when it has done its work
};

TEST(FullDisk, EveryWritingCommandFailsAndLeavesBothSidesAsTheyWere) {
    const std::vector<DiskCase> cases = {
        {"sync taking a new file from the folder",
         [](Scene& s) { writeBytes(s.folder / "extra.e.txt", bigCode("extra")); },
         [](Scene& s) { return "sync " + q(s.libraryDir) + " " + q(s.folder); }, "同步完成"},
        {"sync giving the folder a node changed in the library",
         [](Scene& s) {
             SyncedLibrary lib(s.libraryDir);
             lib.setCode("two", bigCode("two"));
         },
         [](Scene& s) { return "sync " + q(s.libraryDir) + " " + q(s.folder); }, "同步完成"},
        {"import-sources",
         [](Scene& s) {
             for (int i = 0; i < 3; ++i) {
                 writeBytes(s.sources / ("s" + std::to_string(i) + ".e.txt"),
                            bigCode("s" + std::to_string(i)));
             }
         },
         [](Scene& s) { return "import-sources " + q(s.sources) + " " + q(s.libraryDir); },
         "已导入"},
        {"import as a new library",
         [](Scene& s) {
             SyncedLibrary lib(s.libraryDir);
             lib.setCode("two", bigCode("two"));
             EXPECT_TRUE(lib.syncWith(s.folder).ok);
         },
         [](Scene& s) { return "import " + q(s.folder) + " " + q(s.disk / "imported"); }, "已导入"},
        {"export into a new folder",
         [](Scene& s) {
             SyncedLibrary lib(s.libraryDir);
             lib.setCode("two", bigCode("two"));
         },
         [](Scene& s) { return "export " + q(s.libraryDir) + " " + q(s.disk / "exported"); },
         "已导出"},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        SmallDisk disk(s.disk);
        if (!disk.mounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (the test needs root)";
        }
        s.makeLibrary();
        c.prepare(s);
        const auto folderBefore = folderBytes(s.folder);
        const auto libraryBefore = [&s] {
            SyncedLibrary lib(s.libraryDir);
            return libraryRecords(lib.library);
        }();
        disk.fill(48 * 1024);
        const CliRun run = cli(c.arguments(s));
        disk.empty();
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find(c.reported), std::string::npos) << run.output;
        EXPECT_EQ(folderBytes(s.folder), folderBefore) << run.output;
        SyncedLibrary lib(s.libraryDir);
        EXPECT_EQ(libraryRecords(lib.library), libraryBefore) << run.output;
        EXPECT_FALSE(fs::exists(s.disk / "imported/Codelark.edb"));
        for (const fs::path& written : {s.folder, s.disk / "exported"}) {
            for (const auto& [file, bytes] : folderBytes(written)) {
                EXPECT_FALSE(file.find(".codelark-") != std::string::npos) << file;
            }
        }
    }
}

}  // namespace
}  // namespace codelark::testing
