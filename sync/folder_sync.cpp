/*
 * Synchronises a code library with its folder form in both directions. syncFolder first refuses a
 * store that is closed, read-only or already failing, then lets syncTextsOnly handle the run when
 * it can. Otherwise it scans the folder against the saved sync base, reads the library's state,
 * plans a three-way sync, and reads every folder text the library needs before anything is
 * written. Folder files are staged, the library's records are written, and only then are the files
 * placed and the base rewritten with fresh stamps; describeSync turns the finished outcome into
 * report lines.
 */
#include "sync/folder_sync.h"

#include <algorithm>
#include <unordered_map>

#include "sync/folder_export.h"
#include "sync/folder_files.h"
#include "sync/folder_scan.h"
#include "sync/library_state.h"
#include "sync/sync_base.h"
#include "sync/text_sync.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

using FolderText = NodeTexts;

// Reads every text the library is to take from the folder, before anything is written.
bool gatherFolderTexts(const SyncPlan& plan, const FolderScan& scan, const fs::path& folder,
                       std::unordered_map<std::string, FolderText>& texts, std::string& error) {
    // The ids whose text comes from the folder: changed nodes, added nodes, and each conflict
    // copy's original, because the copy is given the original's folder text.
    std::vector<std::string> wanted = plan.fromFolder;
    wanted.insert(wanted.end(), plan.addFromFolder.begin(), plan.addFromFolder.end());
    for (const auto& [copyId, original] : plan.conflictCopies) {
        wanted.push_back(original);
    }
    for (const std::string& id : wanted) {
        // at() throws std::out_of_range if a planned id has no scanned entry.
        const FolderEntry& entry = scan.entries.at(id);
        FolderText text;
        text.remark = entry.remark;
        // Code that the scan already read is reused. Otherwise the file is read now, and a file no
        // listing names is read as untracked. When the text file does not exist, the code stays
        // empty.
        if (entry.code) {
            text.code = *entry.code;
        } else if (entry.textExists) {
            std::optional<std::string> code =
                readTextFile(folderPath(folder, entry.text.path), !entry.listed, &error);
            // Stops before anything is written; readTextFile has already put the reason in error.
            if (!code) {
                return false;
            }
            text.code = std::move(*code);
        }
        texts[id] = std::move(text);
    }
    return true;
}

// The texts the folder is to get for nodes whose record does not hold them before the library's
// commit: those the library takes from the folder, and the conflict copies.
std::unordered_map<std::string, FolderText> textsForFolder(
    const SyncPlan& plan, const std::unordered_map<std::string, FolderText>& texts) {
    std::unordered_map<std::string, FolderText> given;
    // Keyed by node id. Each conflict copy, keyed by its own id, gets the original's folder text,
    // so the folder receives the copy alongside the original.
    for (const std::vector<std::string>* ids : {&plan.fromFolder, &plan.addFromFolder}) {
        for (const std::string& id : *ids) {
            given[id] = texts.at(id);
        }
    }
    for (const auto& [copyId, original] : plan.conflictCopies) {
        given[copyId] = texts.at(original);
    }
    return given;
}

// A node that git's merge left in two versions is reported as a conflict of the node, as a
// sync's own conflicts are, not as a node added in the folder.
void reportMergeCopies(const FolderScan& scan, SyncPlan& plan) {
    // Finds the step that reported the copy as added in the folder and rewrites it in place as a
    // Conflict on the original, with the copy id kept. The name comes from the original in the
    // merged tree when it is there, otherwise from the step. A copy with no such step is left as
    // planned.
    for (const auto& merged : scan.mergeCopies) {
        const std::string& copyId = merged.first;
        const std::string& original = merged.second;
        const auto added =
            std::find_if(plan.steps.begin(), plan.steps.end(), [&](const SyncStep& s) {
                return s.id == copyId && s.action == SyncAction::AddedInFolder;
            });
        if (added == plan.steps.end()) {
            continue;
        }
        const NodeState* node = plan.merged.find(original);
        std::string name = node != nullptr ? node->content.name : added->name;
        *added = SyncStep{SyncAction::Conflict, original, std::move(name), copyId};
    }
}

// Every write goes through one transaction in a fixed order: deletions, then overwriting records
// taken from the folder, then new records, then links. Links come last because added nodes only
// get their record numbers when they are added.
void applyToLibrary(CodeLibrary& library, SyncPlan& plan,
                    const std::unordered_map<std::string, FolderText>& texts) {
    RecordStore& store = library.store();
    RecordStore::Transaction transaction(store);
    for (const std::string& id : plan.deleteFromLibrary) {
        store.markDeleted(store.recordOfNodeId(id));
    }
    const auto writeContent = [&store](int record, const NodeContent& content,
                                       const FolderText& text) {
        store.writeText(record, kFieldName, content.name);
        store.writeInteger(record, kFieldKind, content.kind);
        store.writeText(record, kFieldCode, text.code);
        store.writeText(record, kFieldRemark, text.remark);
    };
    for (const std::string& id : plan.fromFolder) {
        const NodeState& node = plan.merged.nodes.at(id);
        writeContent(node.record, node.content, texts.at(id));
    }
    const auto add = [&](const std::string& id, const FolderText& text) {
        NodeState& node = plan.merged.nodes.at(id);
        // The new record holds the name, "0", the kind as text, and the code. A record number of 0
        // or less means the add failed: no node id or remark is written, and the link loop below
        // skips the node.
        node.record = store.addRecord(
            {node.content.name, "0", text::fromInteger(node.content.kind), text.code});
        if (node.record > 0) {
            store.setNodeId(node.record, id);
            store.writeText(node.record, kFieldRemark, text.remark);
        }
    };
    for (const std::string& id : plan.addFromFolder) {
        add(id, texts.at(id));
    }
    for (const auto& [copyId, original] : plan.conflictCopies) {
        add(copyId, texts.at(original));
    }
    // An empty parent id is the root, linked as parent record 0. The position is the child's
    // index, so a third child gets position 2. Links and expanded flags are rewritten for every
    // node that has a record, not only for changed ones.
    for (const auto& [parentId, children] : plan.merged.children) {
        const int parent = parentId.empty() ? 0 : plan.merged.nodes.at(parentId).record;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const NodeState& node = plan.merged.nodes.at(children[i]);
            if (node.record <= 0) {
                continue;
            }
            store.writeLink(node.record, {parent, static_cast<std::int64_t>(i)});
            store.writeBool(node.record, kFieldExpanded, node.expanded);
        }
    }
}

// True when there are texts to take, records to delete or conflict copies to add, or when any
// merged node is new to the library, has moved to another parent, has changed its expanded state,
// or sits in a different sibling order. When it is false, syncFolder leaves the library untouched.
bool touchesLibrary(const SyncPlan& plan, const TreeState& library) {
    if (!plan.fromFolder.empty() || !plan.addFromFolder.empty() ||
        !plan.deleteFromLibrary.empty() || !plan.conflictCopies.empty()) {
        return true;
    }
    for (const auto& [id, node] : plan.merged.nodes) {
        const NodeState* before = library.find(id);
        if (before == nullptr || before->parent != node.parent ||
            before->expanded != node.expanded) {
            return true;
        }
    }
    for (const auto& [parent, children] : plan.merged.children) {
        if (library.childrenOf(parent) != children) {
            return true;
        }
    }
    return false;
}

}  // namespace

SyncOutcome syncFolder(CodeLibrary& library, const fs::path& folder, const fs::path& basePath,
                       int parentPositionWrites) {
    SyncOutcome outcome;
    RecordStore& store = library.store();
    // The error messages are Chinese text shown to the user.
    if (!store.isOpen() || store.isReadOnly()) {
        outcome.error = "库没有以可写方式打开";
        return outcome;
    }
    if (store.hasWriteFailure()) {
        outcome.error = libraryWriteFailure(store);
        return outcome;
    }
    // A returned outcome means the quick path handled the whole sync; nullopt falls through to the
    // full scan.
    if (std::optional<SyncOutcome> quick =
            syncTextsOnly(library, folder, basePath, parentPositionWrites)) {
        return std::move(*quick);
    }
    const std::optional<SyncBase> base = readSyncBase(basePath, folder);
    // With a base, only texts whose file differs in size or time from it are read. Without one, no
    // base is passed, and the plan below uses an empty tree as the common ancestor.
    const FolderScan scan = scanFolder(folder, CodeReading::Changed, base ? &*base : nullptr);
    if (!scan.error.empty()) {
        outcome.error = scan.error;
        return outcome;
    }
    const TreeState empty;
    // The library's state is read against the base tree and memo stamp when a base exists,
    // otherwise against no tree and stamp 0.
    const TreeState before = readLibraryState(store, library.tree(), base ? &base->tree : nullptr,
                                              base ? base->memoStamp : 0);
    SyncPlan plan = planSync(before, scan.state, base ? base->tree : empty);
    reportMergeCopies(scan, plan);
    std::unordered_map<std::string, FolderText> texts;
    if (!gatherFolderTexts(plan, scan, folder, texts, outcome.error)) {
        return outcome;
    }
    // The folder's side is written first, beside the files it replaces; the library's commit
    // follows, and only once it has landed do the files go into place. A failure on either side
    // leaves both as they were.
    const std::unordered_map<std::string, FolderText> folderTexts = textsForFolder(plan, texts);
    FolderWrite write(store, plan.merged, folder, scan, true, &folderTexts);
    // A staging failure leaves both the library and the folder untouched.
    if (!write.stage()) {
        outcome.error = write.result().error;
        return outcome;
    }
    // A write failure here discards the staged files, so the folder stays as it was.
    // libraryChanged is already true and the tree has been reloaded.
    if (touchesLibrary(plan, before)) {
        applyToLibrary(library, plan, texts);
        library.loadTree();
        library.syncParentLinks(parentPositionWrites);
        outcome.libraryChanged = true;
        if (store.hasWriteFailure()) {
            write.discard();
            outcome.error = libraryWriteFailure(store);
            return outcome;
        }
    }
    // The counts are filled in even when placing fails. Moved steps are counted in none of the
    // three totals.
    const bool placed = write.place();
    ExportResult& written = write.result();
    outcome.filesWritten = written.filesWritten;
    outcome.filesRemoved = written.filesRemoved;
    outcome.steps = std::move(plan.steps);
    for (const SyncStep& step : outcome.steps) {
        switch (step.action) {
            case SyncAction::ChangedInFolder:
            case SyncAction::AddedInFolder:
            case SyncAction::DeletedInFolder:
            case SyncAction::KeptDeletedInLibrary:
                ++outcome.fromFolder;
                break;
            case SyncAction::ChangedInLibrary:
            case SyncAction::AddedInLibrary:
            case SyncAction::DeletedInLibrary:
            case SyncAction::KeptDeletedInFolder:
                ++outcome.toFolder;
                break;
            case SyncAction::Conflict:
                ++outcome.conflicts;
                break;
            case SyncAction::Moved:
                break;
        }
    }
    // ok stays false, so describeSync reports nothing and the error speaks for the run.
    if (!placed) {
        outcome.error = written.error;
        return outcome;
    }
    // The base records the library's last memo stamp and the folder's file stamps, so the next
    // Changed scan can take unchanged texts' hashes from it. A failed base write still returns ok
    // false, although the files and the library have already changed.
    written.base.memoStamp = store.lastMemoStamp();
    stampFolderAndRecords(written.base, folder, written.directories, store.path(), basePath);
    if (!writeSyncBase(basePath, written.base)) {
        outcome.error = "无法写入 " + shownPath(basePath);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

std::string libraryWriteFailure(const RecordStore& store) {
    return "无法写入库 " + shownPath(store.path()) + "：磁盘已满或不可写";
}

std::vector<std::string> describeSync(const SyncOutcome& outcome) {
    std::vector<std::string> lines;
    if (!outcome.ok) {
        return lines;  // the error says what happened: nothing that is reported as done
    }
    for (const SyncStep& step : outcome.steps) {
        // Step names are converted with text::toUtf8 and wrapped in Chinese quotation marks.
        const std::string name = "“" + text::toUtf8(step.name) + "”";
        switch (step.action) {
            case SyncAction::ChangedInFolder:
                lines.push_back("从文件夹  修改  " + name);
                break;
            case SyncAction::AddedInFolder:
                lines.push_back("从文件夹  新增  " + name);
                break;
            case SyncAction::DeletedInFolder:
                lines.push_back("从文件夹  删除  " + name);
                break;
            case SyncAction::ChangedInLibrary:
                lines.push_back("到文件夹  修改  " + name);
                break;
            case SyncAction::AddedInLibrary:
                lines.push_back("到文件夹  新增  " + name);
                break;
            case SyncAction::DeletedInLibrary:
                lines.push_back("到文件夹  删除  " + name);
                break;
            case SyncAction::Conflict:
                // The report names the sibling that holds the other version, using conflictName of
                // the node's name.
                lines.push_back("冲突      " + name +
                                "：两边都修改过；保留库中的版本，另一版本另存为同级节点“" +
                                text::toUtf8(conflictName(step.name)) + "”");
                break;
            case SyncAction::KeptDeletedInFolder:
                lines.push_back("保留      " + name + "：文件夹中已删除，但库中修改过");
                break;
            case SyncAction::KeptDeletedInLibrary:
                lines.push_back("保留      " + name + "：库中已删除，但文件夹中修改过");
                break;
            case SyncAction::Moved:
                lines.push_back("移动      " + name);
                break;
        }
    }
    // The closing summary gives the counts from folder, to folder and of conflicts, and the
    // numbers of files written and removed.
    lines.push_back("同步完成：从文件夹取回 " + std::to_string(outcome.fromFolder) +
                    " 个，写入文件夹 " + std::to_string(outcome.toFolder) + " 个，冲突 " +
                    std::to_string(outcome.conflicts) + " 个；写入 " +
                    std::to_string(outcome.filesWritten) + " 个文件，删除 " +
                    std::to_string(outcome.filesRemoved) + " 个");
    return lines;
}

}  // namespace codelark::sync
