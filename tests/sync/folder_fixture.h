#pragma once
// Libraries and folders for the folder-form tests: random libraries with awkward names and
// texts, byte snapshots of folders, and a library's records in display order.

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "library/code_library.h"
#include "library/node_kind.h"
#include "tests/support/gb.h"

namespace codelark::testing {

/// Every file below `folder` (except a .git directory) by relative path, with its bytes.
inline std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == ".git") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            const std::u8string relative = it->path().lexically_relative(folder).u8string();
            files[std::string(relative.begin(), relative.end())] =
                std::string((std::istreambuf_iterator<char>(in)), {});
        }
    }
    return files;
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// One node as the library holds it: level in the tree, identifier and the bytes of every
/// field of its record.
struct NodeRecordBytes {
    int level = 0;
    std::string id;
    std::vector<std::string> fields;

    bool operator==(const NodeRecordBytes&) const = default;
};

/// Every node of a loaded library in display order.
inline std::vector<NodeRecordBytes> libraryRecords(CodeLibrary& library) {
    std::vector<NodeRecordBytes> records;
    TreeModel& tree = library.tree();
    RecordStore& store = library.store();
    for (int i = 1; i < tree.count(); ++i) {
        NodeRecordBytes node;
        node.level = tree.level(i);
        node.id = store.nodeId(tree.value(i));
        for (int field = kFieldName; field <= kFieldRemark; ++field) {
            node.fields.push_back(library.readItemField(i, field));
        }
        records.push_back(std::move(node));
    }
    return records;
}

/// Names and texts that file systems, converters and line-end handling trip over.
class AwkwardLibraryMaker final {
public:
    explicit AwkwardLibraryMaker(unsigned seed) : random_(seed) {}

    std::string name() {
        static const std::vector<std::string> kNames = {
            "",          "a",          "a",
            "A",         "a/b",        "a\\b",
            "c:d",       "CON",        "con.txt",
            "lpt1",      "trail.",     "trail. ",
            "dots...",   ".hidden",    "新命令",
            "新命令",    "取窗口标题", "x~y",
            "a<b>|?*",   "tab\there",  "\xE2\x80\x8B",
            "ＡＢＣ",    "abc",        "𠀀字",
            "😀",         "é",          "e\xCC\x81",
            "  ",        ".children",  ".code.txt",
            "x.gb18030", "x.e.txt",    "aux.e",
        };
        const std::uint32_t pick = random_() % (kNames.size() + 2);
        if (pick == kNames.size()) {
            return gb(std::string(10000, 'n'));  // cut to 100 bytes by the store
        }
        if (pick == kNames.size() + 1) {
            std::string raw = "\x81\x20\xFF";  // not GB18030 at all
            return raw;
        }
        return gb(kNames[pick]);
    }

    std::string text() {
        std::string out;
        const int pieces = static_cast<int>(random_() % 6);
        static const std::vector<std::string> kPieces = {
            gb(".子程序 取窗口标题, 文本型\r\n"),
            "\r\n",
            "\n",
            "\r",
            std::string("\0", 1),
            gb("返回 (“标题”) ' 注释"),
            "\x81",
            "\xB0\xA1\xB0",
            gb("𠀀😀"),
            "\t\x7F",
            "\xFF\xFE",
            "\xEF\xBB\xBF"
            "bom",
            gb("é"),
        };
        for (int i = 0; i < pieces; ++i) {
            out += kPieces[random_() % kPieces.size()];
        }
        return out;
    }

    /// Fills the library with about `nodes` nodes, some folders deep down.
    void fill(CodeLibrary& library, int nodes) {
        CodeLibrary::Command command(library);
        TreeModel& tree = library.tree();
        RecordStore& store = library.store();
        std::vector<TreeNode*> parents = {tree.root()};
        for (int n = 0; n < nodes; ++n) {
            // Mostly the newest folder, which makes deep trees; sometimes any.
            TreeNode* parent =
                random_() % 3 == 0 ? parents[random_() % parents.size()] : parents.back();
            const int pick = static_cast<int>(random_() % 12);
            const int kind = pick < 3 ? kFolder : pick == 11 ? 9 : pick % kNodeKindCount;
            const int parentIndex = tree.indexOf(parent);
            TreeNode* node = library.addNode(parentIndex, name(), kind, text());
            if (random_() % 3 == 0) {
                store.writeText(node->value, kFieldRemark, text());
            }
            tree.setExpanded(tree.indexOf(node), random_() % 2 == 0);
            // Folders, and now and then a leaf, take children.
            if (kind == kFolder || random_() % 20 == 0) {
                parents.push_back(node);
            }
        }
        library.syncParentLinks();
    }

private:
    std::mt19937 random_;
};

}  // namespace codelark::testing
