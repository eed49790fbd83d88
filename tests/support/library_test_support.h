/*
 * Shared tools for the library tests and the crash child: whole-file read and write, a Library
 * bundle that ties a CodeLibrary to its own store and tree, dumpTree, which prints a whole tree so
 * that two libraries compare as plain strings, and RandomEditor, which drives random edits. Each
 * RandomEditor::step holds one CodeLibrary::Command for its whole run, so the chosen edit and any
 * beforeCommit hook both happen inside it. dumpTree prints records by rank among live records
 * rather than by record number, so its output does not change when deleted records are purged.
 */
#pragma once
// Shared by the library tests and the crash child: a library bound to its own tree, a printable
// form of a whole tree, and a generator of random commands of the kinds the program runs.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "library/code_library.h"
#include "library/record_store.h"
#include "library/tree_model.h"
#include "tests/support/gb.h"

namespace codelark::testing {

/// A whole file's bytes ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& path) {
    // A path that cannot be opened leaves the stream failed, so the iterator range is empty and
    // the result is "".
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces a file's content with these bytes.
inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    // The stream is a temporary that is closed at the end of the statement, so the bytes are on
    // disk when the call returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Members are constructed in declaration order, so store and tree exist before the CodeLibrary
// that is bound to them.
struct Library {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
};

// 64-bit FNV-1a, used only to shrink code and remark texts to a short value that can be compared.
inline std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

/// One line per item in display order: level, image, expanded, the rank of its record among the
/// live records (purging keeps ranks), code and remark as length:hash, and the name.
inline std::string dumpTree(CodeLibrary& library) {
    TreeModel& tree = library.tree();
    RecordStore& store = library.store();
    // Slot 0 is unused so that record numbers index the vector directly. Example: records 1 live,
    // 2 deleted, 3 live give ranks 1, -1, 2.
    std::vector<int> rank(static_cast<std::size_t>(store.recordCount()) + 1, 0);
    for (int r = 1, live = 0; r <= store.recordCount(); ++r) {
        live += store.isDeleted(r) ? 0 : 1;
        rank[static_cast<std::size_t>(r)] = store.isDeleted(r) ? -1 : live;
    }
    std::ostringstream out;
    for (int i = 0; i < tree.count(); ++i) {
        const int value = tree.value(i);
        const std::string code = library.readItemField(i, kFieldCode);
        const std::string remark = library.readItemField(i, kFieldRemark);
        // A value outside 1..recordCount is printed negated, so it cannot be mistaken for a rank:
        // 0 prints as 0, and a value past the store prints as a negative number.
        const int valueRank = (value >= 1 && value <= store.recordCount())
                                  ? rank[static_cast<std::size_t>(value)]
                                  : -value;
        // Stream flags persist, so std::dec is restored before each decimal field.
        out << tree.level(i) << ' ' << tree.image(i) << ' ' << (tree.isExpanded(i) ? 'E' : '-')
            << ' ' << valueRank << ' ' << code.size() << ':' << std::hex << fnv1a(code) << ' '
            << std::dec << remark.size() << ':' << std::hex << fnv1a(remark) << std::dec << ' '
            << utf8(tree.text(i)) << '\n';
    }
    return out.str();
}

/// Applies random commands, each inside a CodeLibrary::Command, the way the program's commands
/// change the tree and the records.
class RandomEditor final {
public:
    // maxItems caps growth only through add. At the cap, choices 0..29 fall through to
    // removeSubtree.
    RandomEditor(CodeLibrary& library, std::uint32_t seed, int maxItems = 200)
        : library_(library), rng_(seed), maxItems_(maxItems) {}

    /// One command; `beforeCommit` runs once the tree has its new shape, before the commit.
    void step(const std::function<void()>& beforeCommit = {}) {
        // The command lives until step returns, so it spans the edit and the beforeCommit hook.
        CodeLibrary::Command command(library_);
        const int choice = pick(100);
        const int items = tree().count();
        // choice runs from 0 to 99, so the bands give about 30% add, 12% remove, 13% move, 7%
        // swap, 10% toggle, 6% rename, 8% code, 4% remark, 4% convert, 3% select, 2% sync, and 1%
        // clear and reload. A tree with fewer than 4 items always grows, so pickNode has non-root
        // items to choose from.
        if (items < 4 || (choice < 30 && items < maxItems_)) {
            add();
        } else if (choice < 42) {
            removeSubtree();
        } else if (choice < 55) {
            move();
        } else if (choice < 62) {
            swapWithPreviousSibling();
        } else if (choice < 72) {
            toggleExpanded();
        } else if (choice < 78) {
            rename();
        } else if (choice < 86) {
            writeMemo(kFieldCode);
        } else if (choice < 90) {
            writeMemo(kFieldRemark);
        } else if (choice < 94) {
            convert();
        } else if (choice < 97) {
            tree().select(pick(items));
        } else if (choice < 99) {
            library_.syncParentLinks();
        } else {
            library_.store().clearStore();
            library_.loadTree();
        }
        if (beforeCommit) {
            beforeCommit();
        }
    }

    // Gives a value in 0..n-1. For n of 0 or less it returns 0 and does not take a modulo by zero.
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    std::string randomName() {
        static const char* const kParts[] = {"子程序", "取", "窗口", "a",    "Test", "_",
                                             "文本",   "9",  "数据", "类型", " ",    "读写"};
        std::string name;
        // Uses 1 to 6 parts. The joined GB18030 bytes are then cut to kNameMaxBytes.
        const int parts = 1 + pick(6);
        for (int i = 0; i < parts; ++i) {
            name += gb(kParts[pick(static_cast<int>(std::size(kParts)))]);
        }
        return std::string(text::truncateBytes(name, kNameMaxBytes));
    }

    std::string randomCode() {
        static const char* const kLines[] = {".子程序 取窗口标题, 文本型",
                                             ".参数 窗口句柄, 整数型",
                                             "返回 (“”)",
                                             "' 注释",
                                             "变量 ＝ 1 + 2",
                                             ""};
        std::string code;
        // Uses 0 to 7 lines, so the code may be empty. Each line ends in CR LF.
        const int lines = pick(8);
        for (int i = 0; i < lines; ++i) {
            code += gb(kLines[pick(static_cast<int>(std::size(kLines)))]) + "\r\n";
        }
        return code;
    }

private:
    TreeModel& tree() { return library_.tree(); }
    // Index 0 is excluded, so the root is never picked. This relies on at least two items, which
    // step's fewer-than-4 rule ensures.
    int pickNode() { return 1 + pick(tree().count() - 1); }

    void add() {
        std::vector<int> folders;
        for (int i = 0; i < tree().count(); ++i) {
            // Only the root and items of image 0 may receive children.
            if (i == 0 || tree().image(i) == 0) {
                folders.push_back(i);
            }
        }
        const int parent =
            folders[static_cast<std::size_t>(pick(static_cast<int>(folders.size())))];
        // About 40% of the time the kind is 0, otherwise it is 1 through 7.
        const int kind = pick(10) < 4 ? 0 : 1 + pick(7);
        library_.addNode(parent, randomName(), kind, randomCode());
    }

    void removeSubtree() {
        const int c = pickNode();
        RecordStore& store = library_.store();
        // Every record in the subtree, c included, is marked deleted before the items leave the
        // tree, since afterwards their values can no longer be read.
        for (int i = c; i <= tree().lastDescendant(c); ++i) {
            store.markDeleted(tree().value(i));
        }
        tree().remove(c);
    }

    struct Snapshot {
        std::string text;
        int image;
        int value;
        int level;
        bool expanded;
    };

    // Copies c and its descendants in display order with their record values, so a rebuilt subtree
    // points at the same records.
    std::vector<Snapshot> snapshot(int c) {
        std::vector<Snapshot> items;
        for (int i = c; i <= tree().lastDescendant(c); ++i) {
            items.push_back({tree().text(i), tree().image(i), tree().value(i), tree().level(i),
                             tree().isExpanded(i)});
        }
        return items;
    }

    // Adds the snapshot's items below `parent` by their relative levels; some moves keep the
    // expanded state, others leave the rebuilt items collapsed as the program's moves do.
    void rebuild(TreeNode* parent, const std::vector<Snapshot>& items, bool keepExpanded) {
        std::vector<TreeNode*> added;
        TreeNode* last = nullptr;
        for (std::size_t k = 0; k < items.size(); ++k) {
            TreeNode* under = parent;
            if (k > 0) {
                under = last;
                // Climbs (previous level - this level + 1) parents from the last added item.
                // Example: previous level 3 and this level 4 climbs 0, giving a child. Level 3
                // climbs 1, giving a sibling. Level 2 climbs 2.
                for (int up = items[k - 1].level - items[k].level + 1; up > 0; --up) {
                    under = under->parent;
                }
            }
            last = tree().appendChild(under, items[k].text, items[k].image, items[k].value);
            added.push_back(last);
        }
        // Expansion is applied after all items are added, looking each index up through indexOf.
        for (std::size_t k = 0; keepExpanded && k < items.size(); ++k) {
            if (items[k].expanded) {
                tree().setExpanded(tree().indexOf(added[k]), true);
            }
        }
    }

    void move() {
        const int c = pickNode();
        std::vector<TreeNode*> targets;
        for (int i = 0; i < tree().count(); ++i) {
            // c and its descendants are excluded, so a subtree is never moved into itself.
            if ((i == 0 || tree().image(i) == 0) && i != c && !tree().isDescendant(i, c)) {
                targets.push_back(tree().node(i));
            }
        }
        if (targets.empty()) {
            return;
        }
        TreeNode* target =
            targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
        // The snapshot is taken before remove, because remove drops the nodes.
        const std::vector<Snapshot> items = snapshot(c);
        tree().remove(c);
        rebuild(target, items, pick(2) == 0);
        if (pick(2) == 0) {
            library_.syncParentLinks();
        }
    }

    // The program's "move up": the two top items swap their contents, then both subtrees are
    // rebuilt below the swapped tops.
    void swapWithPreviousSibling() {
        const int c = pickNode();
        const TreeNode* node = tree().node(c);
        // A first child has no previous sibling, so the step changes nothing.
        if (node->row() == 0) {
            return;
        }
        const int r =
            tree().indexOf(node->parent->children[static_cast<std::size_t>(node->row() - 1)].get());
        const std::vector<Snapshot> a = snapshot(c);
        const std::vector<Snapshot> b = snapshot(r);
        // Nodes are held by pointer because removing and rebuilding children shifts the indexes of
        // later items. Each index is looked up again before use.
        TreeNode* top = tree().node(c);
        TreeNode* previous = tree().node(r);
        tree().setText(c, b[0].text);
        tree().setImage(c, b[0].image);
        tree().setValue(c, b[0].value);
        tree().setText(r, a[0].text);
        tree().setImage(r, a[0].image);
        tree().setValue(r, a[0].value);
        tree().removeChildren(tree().indexOf(top));
        // The top at c now holds b's record and heads b's former children. The top at r gets a's.
        rebuild(top, {b.begin() + 1, b.end()}, false);
        tree().removeChildren(tree().indexOf(previous));
        rebuild(previous, {a.begin() + 1, a.end()}, false);
        // The tops keep their own expanded flags, now over the other record.
        if (pick(3) != 0) {
            library_.syncParentLinks();
        }
    }

    void toggleExpanded() {
        const int i = pickNode();
        tree().setExpanded(i, !tree().isExpanded(i));
    }

    void rename() {
        const int i = pickNode();
        const std::string name = randomName();
        // The tree text and the record's name field are both written, keeping them alike.
        tree().setText(i, name);
        library_.writeItemField(i, kFieldName, name);
    }

    void writeMemo(int field) {
        const int i = pickNode();
        library_.writeItemField(i, field, randomCode());
    }

    void convert() {
        const int i = pickNode();
        // Items that have children never change kind.
        if (tree().childCount(i) > 0) {
            return;
        }
        const int kind = pick(8);
        tree().setImage(i, kind);
        library_.writeItemField(i, kFieldKind, text::fromInteger(kind));
    }

    CodeLibrary& library_;
    std::mt19937 rng_;
    int maxItems_;
};

}  // namespace codelark::testing
