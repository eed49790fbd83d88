// A shared folder is someone else's: links planted where the folder form has its files, a FIFO,
// a link to /dev/zero, a directory where a file belongs. Every command that reads or writes the
// folder (codelark-cli export, import, sync and import-sources, and the sync the program runs at
// start) refuses what it must not follow, naming it, and never writes or reads through a link:
// the file outside stays as it was and none of its text reaches the library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>

#include "tests/sync/cli_run.h"
#include "tests/sync/sync_fixture.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSecret = "SECRET outside the folder\n";

// What the folder holds, without following a link or opening anything but a regular file.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(folder).string();
        const fs::file_status status = it->symlink_status(ec);
        if (status.type() == fs::file_type::symlink) {
            entries[relative] = "link to " + fs::read_symlink(it->path(), ec).string();
        } else if (status.type() == fs::file_type::regular) {
            entries[relative] = readBytes(it->path());
        } else if (status.type() == fs::file_type::directory) {
            entries[relative] = "directory";
        } else {
            entries[relative] = "special";
        }
    }
    return entries;
}

// Whether a UTF-8 text holds a CJK ideograph (U+4E00 to U+9FFF).
bool saysItInChinese(std::string_view text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xE4 && lead <= 0xE9 &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            return true;
        }
    }
    return false;
}

void replaceWithLink(const fs::path& file, const fs::path& target) {
    fs::remove(file);
    fs::create_symlink(target, file);
}

void replaceWithFifo(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
}

// A library with "F" holding "one" (with a remark) and "two" at the top, synced with its folder
// once (so that the folder has every file of the folder form and the library its base), and a
// file outside the folder that no command may touch or read.
struct Scene {
    TempDir dir;
    fs::path libraryDir = dir / "library";
    fs::path folder = dir / "folder";
    fs::path outside = dir / "outside.txt";

    Scene() {
        SyncedLibrary lib(libraryDir);
        const int f = lib.add(0, "F", kFolder, ".程序集 F\r\n");
        lib.add(f, "one", kSubroutine, ".子程序 one\r\n");
        lib.add(0, "two", kSubroutine, ".子程序 two\r\n");
        EXPECT_TRUE(lib.syncWith(folder).ok);
        writeBytes(outside, kSecret);
    }
};

struct Command {
    const char* name;
    // Runs the command on the scene; whether it succeeded, and what it said.
    std::function<bool(Scene&, std::string&)> run;
    // Whether the library that the command may have written holds the outside text.
    std::function<bool(Scene&)> libraryHoldsSecret;
};

bool holdsSecret(const fs::path& libraryDir) {
    if (!fs::exists(libraryDir / "Codelark.edb")) {
        return false;
    }
    SyncedLibrary lib(libraryDir);
    for (const NodeRecordBytes& node : libraryRecords(lib.library)) {
        for (const std::string& field : node.fields) {
            if (field.find("SECRET") != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Command> commands() {
    const auto cliCommand = [](std::function<std::string(Scene&)> arguments) {
        return [arguments](Scene& s, std::string& said) {
            const CliRun run = cli(arguments(s));
            said = run.output;
            EXPECT_NE(run.status, 124) << "the command hung: " << run.output;
            return run.status == 0;
        };
    };
    return {
        {"export",
         cliCommand([](Scene& s) { return "export " + q(s.libraryDir) + " " + q(s.folder); }),
         [](Scene& s) { return holdsSecret(s.libraryDir); }},
        {"import",
         cliCommand([](Scene& s) { return "import " + q(s.folder) + " " + q(s.dir / "imported"); }),
         [](Scene& s) { return holdsSecret(s.dir / "imported"); }},
        {"sync", cliCommand([](Scene& s) { return "sync " + q(s.libraryDir) + " " + q(s.folder); }),
         [](Scene& s) { return holdsSecret(s.libraryDir); }},
        {"import-sources", cliCommand([](Scene& s) {
             return "import-sources " + q(s.folder) + " " + q(s.dir / "sources");
         }),
         [](Scene& s) { return holdsSecret(s.dir / "sources"); }},
        // The program's own sync at start: the function it calls, on the library it opened.
        {"start sync",
         [](Scene& s, std::string& said) {
             SyncedLibrary lib(s.libraryDir);
             const sync::SyncOutcome outcome = sync::syncFolder(
                 lib.library, s.folder, sync::syncBasePath(lib.edb()), kParentPositionsPerPass);
             said = outcome.error;
             return outcome.ok;
         },
         [](Scene& s) { return holdsSecret(s.libraryDir); }},
    };
}

struct Hostile {
    const char* what;
    std::function<void(Scene&)> plant;
    // The file the refusal names, relative to the folder; nullptr: nothing to refuse, the
    // command goes through.
    const char* named;
    // The commands that never look at it (import-sources reads "*.txt" files alone).
    std::vector<std::string> untouchedBy = {};
};

TEST(HostileFolder, NoCommandFollowsALinkReadsAFifoOrAnEndlessFile) {
    const std::vector<Hostile> cases = {
        {"root listing linked outside",
         [](Scene& s) { replaceWithLink(s.folder / ".children", s.outside); },
         ".children",
         {"import-sources"}},
        {"a folder's listing linked outside",
         [](Scene& s) { replaceWithLink(s.folder / "F/.children", s.outside); },
         "F/.children",
         {"import-sources"}},
        {"a folder node's code linked outside",
         [](Scene& s) { replaceWithLink(s.folder / "F/.code.txt", s.outside); },
         "F/.code.txt",
         {"import-sources"}},
        {"a leaf's code linked outside",
         [](Scene& s) { replaceWithLink(s.folder / "F/one.e.txt", s.outside); }, "F/one.e.txt"},
        {"an untracked directory whose listing is a link",
         [](Scene& s) {
             fs::create_directories(s.folder / "G");
             writeBytes(s.folder / "G/new.e.txt", ".子程序 new\r\n");
             fs::create_symlink(s.outside, s.folder / "G/.children");
         },
         "G/.children",
         {"import-sources"}},
        {"a side file linked to /dev/zero",
         [](Scene& s) { fs::create_symlink("/dev/zero", s.folder / "F/one.e.txt.gb18030"); },
         "F/one.e.txt.gb18030"},
        {".gitattributes linked to /dev/zero",
         [](Scene& s) { replaceWithLink(s.folder / ".gitattributes", "/dev/zero"); },
         ".gitattributes",
         {"import-sources"}},
        {".gitattributes linked outside",
         [](Scene& s) { replaceWithLink(s.folder / ".gitattributes", s.outside); },
         ".gitattributes",
         {"import-sources"}},
        {".gitattributes is a directory",
         [](Scene& s) {
             fs::remove(s.folder / ".gitattributes");
             fs::create_directory(s.folder / ".gitattributes");
         },
         ".gitattributes",
         {"import-sources"}},
        {"root listing is a FIFO",
         [](Scene& s) { replaceWithFifo(s.folder / ".children"); },
         ".children",
         {"import-sources"}},
        {"a leaf's code is a FIFO", [](Scene& s) { replaceWithFifo(s.folder / "two.e.txt"); },
         "two.e.txt"},
        {"a source linked to /dev/zero",
         [](Scene& s) { fs::create_symlink("/dev/zero", s.folder / "zero.e.txt"); }, "zero.e.txt"},
        {"temporary names planted as links",
         [](Scene& s) {
             fs::create_symlink(s.outside, s.folder / ".children.codelark-tmp");
             fs::create_symlink(s.outside, s.folder / ".gitattributes.codelark-tmp");
             fs::create_symlink(s.outside, s.folder / "F/.children.codelark-tmp");
             // Something to write: a node added in the library.
             SyncedLibrary lib(s.libraryDir);
             lib.add(0, "three", kSubroutine, ".子程序 three\r\n");
         },
         nullptr},
    };
    for (const Command& command : commands()) {
        for (const Hostile& c : cases) {
            SCOPED_TRACE(std::string(command.name) + ": " + c.what);
            Scene s;
            c.plant(s);
            const auto folderBefore = snapshot(s.folder);
            const auto libraryBefore = [&s] {
                SyncedLibrary lib(s.libraryDir);
                return libraryRecords(lib.library);
            }();
            std::string said;
            const bool ok = command.run(s, said);
            const bool refuses =
                c.named != nullptr && std::find(c.untouchedBy.begin(), c.untouchedBy.end(),
                                                command.name) == c.untouchedBy.end();
            EXPECT_EQ(readBytes(s.outside), kSecret) << said;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.outside))) << said;
            EXPECT_FALSE(command.libraryHoldsSecret(s)) << said;
            if (refuses) {
                EXPECT_FALSE(ok) << said;
                EXPECT_NE(said.find((s.folder / c.named).string()), std::string::npos) << said;
                EXPECT_TRUE(saysItInChinese(said)) << said;
                EXPECT_EQ(snapshot(s.folder), folderBefore);
                SyncedLibrary lib(s.libraryDir);
                EXPECT_EQ(libraryRecords(lib.library), libraryBefore);
            } else {
                EXPECT_TRUE(ok) << said;
            }
        }
    }
}

}  // namespace
}  // namespace codelark::testing
