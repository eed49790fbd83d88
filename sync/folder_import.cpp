/*
 * Builds on the scan and write pieces to move a library between its store and its folder form.
 * addScannedNodes writes each scanned node into the store inside one transaction, in preorder so
 * that a parent's record exists before its children's, and only then reloads the tree.
 * exportLibrary scans the folder with every text read and hands the library's state to
 * writeFolder. importLibrary checks for an existing library and its lock, scans the folder without
 * reading texts, and builds a fresh store under another name. Only after backing up the old files
 * does it rename the new store into place.
 */
#include "sync/folder_import.h"

#include <ctime>
#include <system_error>

#include "library/node_kind.h"
#include "library/store_file_lock.h"
#include "library/time_stamp.h"
#include "sync/folder_export.h"
#include "sync/folder_sync.h"
#include "sync/library_state.h"
#include "sync/sync_base.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

// The path's UTF-8 bytes, copied from the u8string into a plain std::string for messages.
std::string shown(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Removes a store's two files, the .edb itself and its memo path, and each one's "-journal" file
// beside it. Errors are ignored, since any of them may not exist.
void removeStore(const fs::path& edb) {
    std::error_code ec;
    for (const fs::path& file : {edb, RecordStore::memoPathFor(edb)}) {
        fs::remove(file, ec);
        fs::path journal = file;
        journal += "-journal";
        fs::remove(journal, ec);
    }
}

}  // namespace

bool addScannedNodes(CodeLibrary& library, const FolderScan& scan, const fs::path& folder,
                     std::string& error) {
    RecordStore& store = library.store();
    // Node id to store record, so that a child finds its parent's record; preorder guarantees the
    // parent is entered first, otherwise at() below would throw.
    std::unordered_map<std::string, int> recordOf;
    {
        RecordStore::Transaction transaction(store);
        // Inside the transaction's scope, every break leaves the loop with `error` set, and the
        // check after the loop returns false.
        const std::vector<std::string> order = scan.state.preorder();
        // Next sibling index per parent id. A conflict copy takes the index right after its node:
        // with parent p holding a (with a merge's other text) and then b, a gets 0, a's copy 1 and
        // b 2.
        std::unordered_map<std::string, std::int64_t> position;
        for (const std::string& id : order) {
            const NodeState& node = scan.state.nodes.at(id);
            const FolderEntry& entry = scan.entries.at(id);
            std::optional<TextVersions> texts;
            // A text already read during the scan is used as it is, with no other side. This
            // covers a merge copy's text or one read while sorting out a node's second listing
            // lines.
            if (entry.code) {
                texts = TextVersions{*entry.code, std::nullopt};
            } else if (entry.textExists) {
                // With Never-reading scans the text is read only now. !entry.listed marks an
                // untracked file, so a byte order mark is dropped and no raw copy is consulted.
                texts =
                    readTextVersions(folderPath(folder, entry.text.path), !entry.listed, &error);
            } else {
                // No text file at all: the node gets an empty code.
                texts = TextVersions{};
            }
            if (!texts) {
                break;
            }
            const int record = store.addRecord(
                {node.content.name, "0", std::to_string(node.content.kind), texts->code});
            // A record number of zero or less, or an id the store refuses (for instance one
            // already given), ends the import.
            if (record <= 0 || !store.setNodeId(record, id)) {
                error = "无法写入库，或者节点标识 " + id + " 出现了两次";
                break;
            }
            if (!entry.remark.empty()) {
                store.writeText(record, kFieldRemark, entry.remark);
            }
            store.writeBool(record, kFieldExpanded, node.expanded);
            // Top-level nodes have the empty parent id and link to record 0.
            const int parent = node.parent.empty() ? 0 : recordOf.at(node.parent);
            store.writeLink(record, {parent, position[node.parent]++});
            recordOf.emplace(id, record);
            // `other` is set only when the file held merge markers; the copy gets the node's
            // remark and the next position under the same parent.
            if (texts->other) {
                // What git's merge left: the other side's text beside the node, as a sync keeps it.
                const int copy =
                    store.addRecord({conflictName(node.content.name), "0",
                                     std::to_string(node.content.kind), *texts->other});
                store.writeText(copy, kFieldRemark, entry.remark);
                store.writeLink(copy, {parent, position[node.parent]++});
            }
        }
        if (!error.empty()) {
            return false;  // the caller throws the unfinished store away
        }
    }
    // Write failures the store records rather than reports per call are checked after the commit,
    // and again after the tree is reloaded and parent links written.
    if (store.hasWriteFailure()) {
        error = libraryWriteFailure(store);
        return false;
    }
    // The tree is reloaded from the store before syncParentLinks, which works on the reloaded
    // tree.
    library.loadTree();
    library.syncParentLinks();
    if (store.hasWriteFailure()) {
        error = libraryWriteFailure(store);
        return false;
    }
    return true;
}

FolderCommandResult exportLibrary(CodeLibrary& library, const fs::path& folder) {
    FolderCommandResult result;
    // CodeReading::Always so that every text's hash is known when writeFolder compares. Passing
    // false below leaves files that no listing names in the folder.
    const FolderScan current = scanFolder(folder, CodeReading::Always);
    if (!current.error.empty()) {
        result.error = current.error;
        return result;
    }
    const TreeState state = readLibraryState(library.store(), library.tree());
    const ExportResult written = writeFolder(library.store(), state, folder, current, false);
    result.ok = written.ok;
    result.error = written.error;
    result.nodes = static_cast<int>(state.nodes.size());
    result.filesWritten = written.filesWritten;
    result.filesRemoved = written.filesRemoved;
    return result;
}

FolderCommandResult importLibrary(const fs::path& folder, const fs::path& edbPath, bool replace) {
    FolderCommandResult result;
    std::error_code ec;
    // An existing library counts as present when either of its two files is there.
    const bool present =
        fs::exists(edbPath, ec) || fs::exists(RecordStore::memoPathFor(edbPath), ec);
    if (present && !replace) {
        result.error = shown(edbPath) + " 已经有一个库（--replace 先备份再替换它）";
        return result;
    }
    // Held until the new library is in place: a running program keeps the old one open.
    StoreFileLock inUse;
    // The lock is only taken when a library is present. Any result other than InUse lets the
    // import go on, and `inUse` stays held until the function returns.
    if (present && inUse.acquire(edbPath) == StoreFileLock::Result::InUse) {
        result.error = shown(edbPath) + " 正在被运行中的 Codelark 使用，请先关闭它";
        return result;
    }
    // CodeReading::Never: the texts are read later, node by node, by addScannedNodes.
    const FolderScan scan = scanFolder(folder, CodeReading::Never);
    if (!scan.error.empty()) {
        result.error = scan.error;
        return result;
    }
    // exists stays false when the folder is missing, or holds only dot-names and no listing; in
    // both cases the scan reports no error.
    if (!scan.exists) {
        result.error = shown(folder) + " 不是库的文件夹（没有 .children）";
        return result;
    }
    // Built under another name, so that a failure leaves the old library as it was.
    fs::path building = edbPath;
    // The building store has a fixed name in the same directory as edbPath, and leftovers of an
    // earlier failed import are cleared first.
    building.replace_filename("Codelark-import.edb");
    removeStore(building);
    {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        if (!library.createLibrary(building) || !library.openLibrary(building)) {
            removeStore(building);
            result.error = "无法在 " + shown(building) + " 建立库";
            return result;
        }
        // The store is closed before its files are removed; on failure `result.error` already
        // holds the message from addScannedNodes.
        if (!addScannedNodes(library, scan, folder, result.error)) {
            store.closeStore();
            removeStore(building);
            return result;
        }
        result.nodes = tree.count() - 1;
        store.closeStore();
    }
    if (present) {
        // Both old files are copied with the same ".before-import-" suffix and time stamp. A file
        // that does not exist is skipped, and a failed copy removes the new build and leaves the
        // old library untouched.
        const std::string stamp = ".before-import-" + timeStamp();
        for (const fs::path& file : {edbPath, RecordStore::memoPathFor(edbPath)}) {
            fs::path copy = file;
            copy += stamp;
            if (fs::exists(file, ec) && !fs::copy_file(file, copy, ec)) {
                removeStore(building);
                result.error = "无法制作备份 " + shown(copy) + "：" + ec.message();
                return result;
            }
        }
        fs::remove(syncBasePath(edbPath), ec);  // the old library's sync state is not this one's
    }
    // The memo file is moved first, and the .edb only when that succeeded; std::filesystem::rename
    // replaces a regular file already at the target.
    fs::rename(RecordStore::memoPathFor(building), RecordStore::memoPathFor(edbPath), ec);
    if (!ec) {
        fs::rename(building, edbPath, ec);
    }
    if (ec) {
        result.error = "无法把新库放到 " + shown(edbPath) + "：" + ec.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace codelark::sync
