// codelark-cli export LIBRARY_DIR FOLDER, import FOLDER LIBRARY_DIR [--replace],
// sync LIBRARY_DIR FOLDER: the library as a folder of text files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/command_help.h"
#include "cli/program_lock.h"
#include "library/code_library.h"
#include "sync/folder_import.h"
#include "sync/folder_sync.h"
#include "sync/source_import.h"
#include "sync/sync_base.h"

namespace codelark::cli {

namespace {

namespace fs = std::filesystem;

// Turns a path into UTF-8 bytes for messages. u8string gives UTF-8 on every platform, while
// string() would use the native narrow encoding.
std::string shown(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Writes the command's error line and returns 1, the status of a well-formed call that failed;
// usageError returns 2 instead.
int fail(const char* command, const std::string& message) {
    std::fprintf(stderr, "codelark-cli %s: %s\n", command, message.c_str());
    return 1;
}

// The plain arguments, and whether every option was one of `options`.
bool splitArguments(int argc, char** argv, std::vector<std::string>& plain,
                    std::vector<std::string>& given, const std::vector<std::string>& options) {
    // Any argument starting with "--" must be one of options, or the whole call is rejected.
    // Everything else, a lone "-" included, is plain. Options may stand anywhere among the plain
    // arguments. For example, export passes no options, so "--replace" makes its call wrong,
    // though import accepts it.
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--")) {
            if (std::find(options.begin(), options.end(), argument) == options.end()) {
                return false;
            }
            given.push_back(argument);
        } else {
            plain.push_back(argument);
        }
    }
    return true;
}

bool has(const std::vector<std::string>& given, const char* option) {
    return std::find(given.begin(), given.end(), option) != given.end();
}

}  // namespace

// The same text ProgramLock::refusal gives when the lock is held. Here it is used when the lock or
// the store shows the library in use.
constexpr const char* kRunningRefusal =
    "Codelark 正在使用这个库（或另一个命令正在写入它）；请关闭后再试";

int runExportCommand(int argc, char** argv) {
    std::vector<std::string> plain;
    std::vector<std::string> given;
    if (!splitArguments(argc, argv, plain, given, {}) || plain.size() != 2) {
        return usageError("export", "expected LIBRARY_DIR FOLDER");
    }
    const fs::path edb = fs::path(plain[0]) / "Codelark.edb";
    std::error_code ec;
    if (!fs::exists(edb, ec)) {
        return fail("export", shown(edb) + " 处没有库");
    }
    RecordStore store;
    TreeModel tree;
    CodeLibrary library(store, tree);
    // Read-write: a library that has no node identifiers yet gets them now, once and for all.
    // While the program runs, it has given them already, and the library is only read.
    const ProgramLock lock{fs::path(plain[0])};
    // The library is opened read-write only when this process holds the lock. Without the lock, or
    // when that open fails, it falls back to read-only.
    const bool opened = lock.acquired() && library.openLibrary(edb);
    if (!opened && !library.openReadOnly(edb)) {
        return fail("export", shown(edb) + " 无法作为库打开");
    }
    // A write that failed during opening ends the command before any file is exported.
    if (store.hasWriteFailure()) {
        return fail("export", sync::libraryWriteFailure(store));
    }
    // Records are numbered from 1 to recordCount, and export needs an identifier on every one. If
    // a record lacks one, the message depends on the lock. With the lock held, it is the in-use
    // text. Otherwise it is the lock's own refusal: either the read-only-folder text or the in-use
    // text.
    for (int record = 1; record <= store.recordCount(); ++record) {
        if (store.nodeId(record).empty()) {
            return fail("export", lock.acquired() ? kRunningRefusal : lock.refusal());
        }
    }
    const sync::FolderCommandResult result = sync::exportLibrary(library, fs::path(plain[1]));
    if (!result.ok) {
        return fail("export", result.error);
    }
    std::printf("已导出 %d 个节点到 %s：写入 %d 个文件，删除 %d 个\n", result.nodes,
                plain[1].c_str(), result.filesWritten, result.filesRemoved);
    return 0;
}

int runImportCommand(int argc, char** argv) {
    std::vector<std::string> plain;
    std::vector<std::string> given;
    if (!splitArguments(argc, argv, plain, given, {"--replace"}) || plain.size() != 2) {
        return usageError("import", "expected FOLDER LIBRARY_DIR [--replace]");
    }
    const fs::path libraryDir(plain[1]);
    std::error_code ec;
    // The directory is made first because the lock file lives inside it. An error is ignored: if
    // the folder cannot be made, the lock cannot be created there either, and its refusal names
    // the folder as not writable.
    fs::create_directories(libraryDir, ec);
    const ProgramLock lock(libraryDir);
    if (!lock.acquired()) {
        return fail("import", lock.refusal());
    }
    const sync::FolderCommandResult result = sync::importLibrary(
        fs::path(plain[0]), libraryDir / "Codelark.edb", has(given, "--replace"));
    if (!result.ok) {
        return fail("import", result.error);
    }
    std::printf("已导入 %d 个节点到 %s\n", result.nodes, shown(libraryDir).c_str());
    return 0;
}

int runSyncCommand(int argc, char** argv) {
    std::vector<std::string> plain;
    std::vector<std::string> given;
    if (!splitArguments(argc, argv, plain, given, {}) || plain.size() != 2) {
        return usageError("sync", "expected LIBRARY_DIR FOLDER");
    }
    const fs::path libraryDir(plain[0]);
    const fs::path edb = libraryDir / "Codelark.edb";
    std::error_code ec;
    if (!fs::exists(edb, ec)) {
        return fail("sync", shown(edb) + " 处没有库");
    }
    // Unlike export, sync takes the lock before opening and has no read-only fallback, because it
    // writes to the library.
    const ProgramLock lock(libraryDir);
    if (!lock.acquired()) {
        return fail("sync", lock.refusal());
    }
    RecordStore store;
    TreeModel tree;
    CodeLibrary library(store, tree);
    if (!library.openLibrary(edb)) {
        // A store that reports InUse gets the same wording as a held lock; any other failure names
        // the .edb file.
        return fail("sync", store.lastOpenError() == StoreOpenError::InUse
                                ? kRunningRefusal
                                : shown(edb) + " 无法作为库打开");
    }
    const sync::SyncOutcome outcome =
        sync::syncFolder(library, fs::path(plain[1]), sync::syncBasePath(edb));
    if (!outcome.ok) {
        return fail("sync", "同步失败：" + outcome.error);
    }
    for (const std::string& line : sync::describeSync(outcome)) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int runImportSourcesCommand(int argc, char** argv) {
    std::vector<std::string> plain;
    std::vector<std::string> given;
    if (!splitArguments(argc, argv, plain, given, {"--split"}) || plain.size() != 2) {
        return usageError("import-sources", "expected DIR LIBRARY_DIR [--split]");
    }
    const fs::path libraryDir(plain[1]);
    std::error_code ec;
    fs::create_directories(libraryDir, ec);
    // As with import, the lock goes inside the folder just created.
    const ProgramLock lock(libraryDir);
    if (!lock.acquired()) {
        return fail("import-sources", lock.refusal());
    }
    RecordStore store;
    TreeModel tree;
    CodeLibrary library(store, tree);
    const LibraryStartResult opened = library.openOrCreateAtStart(libraryDir / "Codelark.edb");
    if (!opened.open) {
        return fail("import-sources", "无法在 " + shown(libraryDir) + " 打开或建立库");
    }
    // Progress goes to standard error each time the percentage moves into a new band of ten.
    // Because -1 / 10 is 0 in C++, nothing is printed below 10%.
    int shownPercent = -1;
    const sync::SourceImportResult result = sync::importSources(
        library, fs::path(plain[0]), 0, has(given, "--split"),
        [&shownPercent](int done, int total) {
            // With total 25, lines appear at done 3 (12%), 5 (20%), 8 (32%) and so on; a total of
            // 0 counts as 100%.
            const int percent = total > 0 ? done * 100 / total : 100;
            if (percent / 10 != shownPercent / 10) {
                shownPercent = percent;
                std::fprintf(stderr, "import-sources: %d / %d 个文件\n", done, total);
            }
        });
    if (!result.ok) {
        return fail("import-sources", result.error);
    }
    library.syncParentLinks();
    // Checked after the last library call, so the success line is printed only when the store
    // reports no failed write.
    if (store.hasWriteFailure()) {
        return fail("import-sources", sync::libraryWriteFailure(store));
    }
    std::printf("已导入 %d 个文件，共 %d 个节点到 %s\n", result.files, result.nodes,
                shown(libraryDir).c_str());
    return 0;
}

}  // namespace codelark::cli
