#pragma once
// The user's collection of code nodes: the tree model bound to the record store.
//
// Record layout (field numbers as the store counts them):
//   1 "名称" text(100)  2 "上级" integer  3 "图标" integer  4 "代码" memo  5 "展开" boolean
//   6 "备注" memo
// Every tree item but the root carries its node's record number as item value.
//
// The tree comes back after a restart exactly as it was last shown: besides "上级" each record
// keeps a hidden link (parent record and sibling order) that is brought in line with the tree
// after every structural change, inside the same transaction as the change itself.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "library/record_store.h"
#include "library/tree_model.h"

namespace codelark {

enum LibraryField : int {
    kFieldName = 1,
    kFieldParent = 2,
    kFieldKind = 3,
    kFieldCode = 4,
    kFieldExpanded = 5,
    kFieldRemark = 6,
};

inline constexpr int kNameMaxBytes = 100;

/// The most "上级" values a parent-link pass after a move writes at once. A move near the top of
/// a large library shifts the ItemIndex of nearly every later item; the rest of those values is
/// written in slices between commands (writePendingParentPositions) and at close, so that no
/// move waits on rewriting most of the library. The hidden links, which the tree is loaded
/// from, are always written whole, so a restart in between still shows the tree exactly.
inline constexpr int kParentPositionsPerPass = 5000;

/// What opening at start produced; the caller shows `warning` (warning icon) when not empty.
struct LibraryStartResult {
    bool open = false;
    std::string warning;  // GB18030, exact message text
    /// Set when an unreadable store was moved aside before a new one was created.
    std::filesystem::path movedAsideEdb;
    /// The store was damaged or missing and start-up copies exist: the caller offers to put
    /// them back.
    bool offerRestore = false;
    /// The store is whole but holds fewer records than its copy, which was therefore left as it
    /// was: when the user declines the restore, the copy is made then (replaceStartupCopies).
    bool copyWhenDeclined = false;
    /// The store opened but the start did not trust it: a restore keeps its files under other
    /// names (RestoreOptions::keepReplaced) instead of replacing them.
    bool keepStoreAside = false;
};

/// How the start opens the library.
struct LibraryStartOptions {
    /// The folder cannot be written: the library there is opened read-only, never replaced.
    bool readOnly = false;
    /// Runs once an existing store has opened whole, before anything is written to it.
    std::function<void()> whenOpened;
};

class CodeLibrary final : private TreeListener {
public:
    static constexpr int kAllParentPositions = -1;

    CodeLibrary(RecordStore& store, TreeModel& tree);
    ~CodeLibrary() override;
    CodeLibrary(const CodeLibrary&) = delete;
    CodeLibrary& operator=(const CodeLibrary&) = delete;

    RecordStore& store() { return store_; }
    TreeModel& tree() { return tree_; }

    /// When the ".edb" file exists and opens: purge, loadTree, true. Otherwise false, tree as it
    /// was.
    bool openLibrary(const std::filesystem::path& edbPath);
    /// The same, running `whenOpened` between opening the store and its first write (the purge).
    bool openLibrary(const std::filesystem::path& edbPath, const std::function<void()>& whenOpened);
    /// createStore with the six fields.
    bool createLibrary(const std::filesystem::path& edbPath);
    /// The start-up sequence: open, else create and open, with the two failure messages. A store
    /// file that exists but cannot be opened is moved aside (with its ".edt") first, never
    /// overwritten; the message then names where it went.
    LibraryStartResult openOrCreateAtStart(const std::filesystem::path& edbPath,
                                           const LibraryStartOptions& options = {});
    /// Opens read-only for inspection (no purge, no write) and loads the tree.
    bool openReadOnly(const std::filesystem::path& edbPath);
    /// The same for the ".edb" file alone (RecordStore::openRecordsOnly): codes and remarks empty.
    bool openRecordsOnly(const std::filesystem::path& edbPath);

    /// Rebuilds the tree from the records (root "易语言代码" first, then every record).
    void loadTree();
    /// Items in the subtree below `itemIndex`; -1 for -1.
    int descendantCount(int itemIndex) const;
    /// Writes each item's parent ItemIndex into "上级" (only values that changed, and at most
    /// `maxPositionWrites` of them; the rest stays pending), and brings the hidden links in line
    /// with the tree.
    void syncParentLinks(int maxPositionWrites = kAllParentPositions);
    /// Whether "上级" values may still differ from the tree.
    bool parentPositionsPending() const { return positionsPending_; }
    /// Writes up to kParentPositionsPerPass pending "上级" values in one commit; true while some
    /// are still left.
    bool writePendingParentPositions();

    // --- Helpers for the commands -------------------------------------------------------------
    /// Record number of an item (its item value); 0 for the root or an invalid index.
    int recordOf(int itemIndex) const;
    /// Appends a record (名称, 上级 = parentIndex, 图标 = kind, 代码 = code) and its tree item as
    /// the last child of `parentIndex`; returns the new item's handle (nullptr if none).
    TreeNode* addNode(int parentIndex, const std::string& name, int kind,
                      const std::string& code = {});
    /// Reads or writes a field of the record of an item; nothing for the root.
    std::string readItemField(int itemIndex, int field);
    void writeItemField(int itemIndex, int field, std::string_view value);

    /// Groups everything one command writes into one commit; the hidden links are brought in
    /// line with the tree before the commit. Nests.
    class Command final {
    public:
        explicit Command(CodeLibrary& library);
        ~Command();
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        CodeLibrary& library_;
        RecordStore::Transaction transaction_;
    };

private:
    LibraryStartResult openReadOnlyAtStart(const std::filesystem::path& edbPath);
    /// After an open that failed for the memo file (missing or another library's): the records
    /// alone, read-only, with the message that says so. Nothing is moved or written.
    LibraryStartResult openWithoutMemosAtStart(const std::filesystem::path& edbPath,
                                               StoreOpenError why);
    void itemExpanding(int itemIndex, bool expand) override;
    void itemInserted(const TreeNode* node) override;
    void itemChanged(const TreeNode* node) override;
    void syncLinks();
    /// Writes changed "上级" values in ItemIndex order; false when it stopped at `maxWrites`.
    bool writeParentPositions(int maxWrites);
    void buildFromLinks(std::vector<TreeNode*>& toExpand);
    void buildFromParentPositions(std::vector<TreeNode*>& toExpand);

    RecordStore& store_;
    TreeModel& tree_;
    int commandDepth_ = 0;
    unsigned long long syncedVersion_ = ~0ULL;
    bool loading_ = false;
    bool positionsPending_ = false;  // "上级" values may lag behind the tree
    bool itemsChanged_ = false;      // an item's data changed inside the running command
};

}  // namespace codelark
