// Folders of real Easy Language sources brought into the library: one node per file, or one per
// declaration, and every byte of every file (line ends made CR LF) still in the library.
#include <gtest/gtest.h>

#include <map>

#include "sync/source_import.h"
#include "tests/sync/sync_fixture.h"
#include "text/gb_text.h"

namespace codelark::testing {
namespace {

namespace fs = std::filesystem;

// Real sources collected from the web, kept outside the repository (CODELARK_REAL_SOURCES names
// another place); a small made-up folder stands in where they are missing.
fs::path realSources() {
    const char* chosen = std::getenv("CODELARK_REAL_SOURCES");
    return chosen != nullptr ? fs::path(chosen) : fs::path("/work/shared/corpus/real");
}

fs::path madeUpSources(const fs::path& dir) {
    const fs::path root = dir / "real";
    writeBytes(root / "module.e.txt",
               gb(".版本 2\r\n.程序集 窗口程序集\r\n.子程序 甲\r\n返回 (1)\r\n"
                  ".子程序 乙, 整数型\r\n' .子程序 in a comment\r\n"));
    writeBytes(root / "dll.txt", ".DLL命令 MessageBoxA, 整数型\n.DLL命令 GetTickCount\n");
    writeBytes(root / "plain.txt", gb("没有声明的文本"));
    writeBytes(root / "types.txt", gb(".数据类型 点\r\n    .成员 x, 整数型\r\n.数据类型 线\r\n"));
    writeBytes(root / "notes.md", "not a source");
    return root;
}

// The text of a subtree in display order: each node's code, as a file's pieces join again.
std::string joinedCode(CodeLibrary& library, int item) {
    std::string text = library.readItemField(item, kFieldCode);
    for (int i = item + 1; i <= library.tree().lastDescendant(item); ++i) {
        text += library.readItemField(i, kFieldCode);
    }
    return text;
}

TEST(SourceImport, SourcesArriveWholeOneNodePerFileOrPerDeclaration) {
    TempDir scratch;
    for (const fs::path& sources : {madeUpSources(scratch.path()), realSources()}) {
        SCOPED_TRACE(sources.string());
        if (!fs::exists(sources)) {
            continue;
        }
        std::map<std::string, std::string> expected;  // file stem (GB18030) -> stored text
        for (const auto& entry : fs::directory_iterator(sources)) {
            if (entry.path().extension() == ".txt") {
                const std::u8string name = entry.path().filename().u8string();
                std::string stem(name.begin(), name.end() - 4);  // without ".txt"
                if (stem.ends_with(".e")) {
                    stem.resize(stem.size() - 2);
                }
                expected[gb(stem)] = sync::sourceText(readBytes(entry.path()));
            }
        }
        for (const bool split : {false, true}) {
            SCOPED_TRACE(split ? "split" : "one node per file");
            TempDir dir;
            SyncedLibrary lib(dir / "library");
            int lastProgress = 0;
            const sync::SourceImportResult result =
                sync::importSources(lib.library, sources, 0, split, [&](int done, int total) {
                    EXPECT_EQ(done, lastProgress + 1);
                    EXPECT_EQ(total, static_cast<int>(expected.size()));
                    lastProgress = done;
                });
            ASSERT_TRUE(result.ok) << result.error;
            EXPECT_EQ(result.files, static_cast<int>(expected.size()));
            const int top = result.topItem;
            EXPECT_EQ(utf8(lib.tree.text(top)), "real");
            ASSERT_EQ(lib.tree.childCount(top), static_cast<int>(expected.size()));
            for (const auto& child : lib.tree.node(top)->children) {
                const int item = lib.tree.indexOf(child.get());
                SCOPED_TRACE(utf8(child->text));
                ASSERT_EQ(expected.count(child->text), 1u);
                EXPECT_EQ(joinedCode(lib.library, item), expected.at(child->text));
                if (split && !child->children.empty()) {
                    EXPECT_EQ(child->image, kFolder);
                }
            }
            if (split) {
                EXPECT_GT(result.nodes, result.files + 2)
                    << "declarations become nodes of their own";
            }
            // The library reloads as it was built.
            const auto records = libraryRecords(lib.library);
            lib.store.closeStore();
            ASSERT_TRUE(lib.library.openLibrary(lib.edb()));
            EXPECT_EQ(libraryRecords(lib.library), records);
        }
    }
}

TEST(SourceImport, EncodingsAndLineEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"UTF-8 with LF", ".子程序 甲\n返回 (1)\n", gb(".子程序 甲\r\n返回 (1)\r\n")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF.版本 2\r\n", ".\xB0\xE6\xB1\xBE 2\r\n"},
        {"GB18030 with lone CR", gb(".子程序 乙\r返回 ()"), gb(".子程序 乙\r\n返回 ()")},
        {"broken GB18030 kept as bytes", "\x81\x20\xB0", "\x81\x20\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sync::sourceText(c.bytes), c.stored);
    }
}

}  // namespace
}  // namespace codelark::testing
