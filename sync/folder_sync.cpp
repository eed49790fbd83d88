#include "sync/folder_sync.h"

#include <unordered_map>

#include "library/current_record_guard.h"
#include "sync/folder_export.h"
#include "sync/folder_scan.h"
#include "sync/library_state.h"
#include "sync/sync_base.h"
#include "sync/text_sync.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

struct FolderText {
    std::string code;
    std::string remark;
};

// Reads every text the library is to take from the folder, before anything is written.
bool gatherFolderTexts(const SyncPlan& plan, const FolderScan& scan, const fs::path& folder,
                       std::unordered_map<std::string, FolderText>& texts, std::string& error) {
    std::vector<std::string> wanted = plan.fromFolder;
    wanted.insert(wanted.end(), plan.addFromFolder.begin(), plan.addFromFolder.end());
    for (const auto& [copyId, original] : plan.conflictCopies) {
        wanted.push_back(original);
    }
    for (const std::string& id : wanted) {
        const FolderEntry& entry = scan.entries.at(id);
        FolderText text;
        text.remark = entry.remark;
        if (entry.code) {
            text.code = *entry.code;
        } else if (entry.textExists) {
            std::optional<std::string> code =
                readTextFile(folderPath(folder, entry.text.path), !entry.listed, &error);
            if (!code) {
                return false;
            }
            text.code = std::move(*code);
        }
        texts[id] = std::move(text);
    }
    return true;
}

void applyToLibrary(CodeLibrary& library, SyncPlan& plan,
                    const std::unordered_map<std::string, FolderText>& texts) {
    RecordStore& store = library.store();
    CurrentRecordGuard guard(store);
    RecordStore::Transaction transaction(store);
    for (const std::string& id : plan.deleteFromLibrary) {
        const int record = store.recordOfNodeId(id);
        if (record > 0) {
            store.goTo(record);
            store.markDeleted();
        }
    }
    const auto writeContent = [&store](const NodeContent& content, const FolderText& text) {
        store.writeText(kFieldName, content.name);
        store.writeInteger(kFieldKind, content.kind);
        store.writeText(kFieldCode, text.code);
        store.writeText(kFieldRemark, text.remark);
    };
    for (const std::string& id : plan.fromFolder) {
        NodeState& node = plan.merged.nodes.at(id);
        store.goTo(node.record);
        writeContent(node.content, texts.at(id));
    }
    const auto add = [&](const std::string& id, const FolderText& text) {
        NodeState& node = plan.merged.nodes.at(id);
        node.record = store.addRecord(
            {node.content.name, "0", text::fromInteger(node.content.kind), text.code});
        if (node.record > 0) {
            store.setNodeId(node.record, id);
            store.writeText(kFieldRemark, text.remark);
        }
    };
    for (const std::string& id : plan.addFromFolder) {
        add(id, texts.at(id));
    }
    for (const auto& [copyId, original] : plan.conflictCopies) {
        add(copyId, texts.at(original));
    }
    for (const auto& [parentId, children] : plan.merged.children) {
        const int parent = parentId.empty() ? 0 : plan.merged.nodes.at(parentId).record;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const NodeState& node = plan.merged.nodes.at(children[i]);
            if (node.record <= 0) {
                continue;
            }
            store.writeLink(node.record, {parent, static_cast<std::int64_t>(i)});
            store.goTo(node.record);
            store.writeBool(kFieldExpanded, node.expanded);
        }
    }
}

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
    if (!store.isOpen() || store.isReadOnly()) {
        outcome.error = "the library is not open for writing";
        return outcome;
    }
    if (std::optional<SyncOutcome> quick =
            syncTextsOnly(library, folder, basePath, parentPositionWrites)) {
        return std::move(*quick);
    }
    const std::optional<SyncBase> base = readSyncBase(basePath, folder);
    const FolderScan scan = scanFolder(folder, CodeReading::Changed, base ? &*base : nullptr);
    if (!scan.error.empty()) {
        outcome.error = scan.error;
        return outcome;
    }
    const TreeState empty;
    const TreeState before = readLibraryState(store, library.tree(), base ? &base->tree : nullptr,
                                              base ? base->memoStamp : 0);
    SyncPlan plan = planSync(before, scan.state, base ? base->tree : empty);
    std::unordered_map<std::string, FolderText> texts;
    if (!gatherFolderTexts(plan, scan, folder, texts, outcome.error)) {
        return outcome;
    }
    const std::int64_t stampBefore = store.lastMemoStamp();
    if (touchesLibrary(plan, before)) {
        applyToLibrary(library, plan, texts);
        library.loadTree();
        library.syncParentLinks(parentPositionWrites);
        outcome.libraryChanged = true;
    }
    const TreeState after = readLibraryState(store, library.tree(), &before, stampBefore);
    ExportResult written = writeFolder(store, after, folder, scan, true);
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
    if (!written.ok) {
        outcome.error = written.error;
        return outcome;
    }
    written.base.memoStamp = store.lastMemoStamp();
    stampFolderAndRecords(written.base, folder, written.directories, store.path(), basePath);
    if (!writeSyncBase(basePath, written.base)) {
        const std::u8string shown = basePath.u8string();
        outcome.error = "cannot write " + std::string(shown.begin(), shown.end());
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

std::vector<std::string> describeSync(const SyncOutcome& outcome) {
    std::vector<std::string> lines;
    for (const SyncStep& step : outcome.steps) {
        const std::string name = "\"" + text::toUtf8(step.name) + "\"";
        switch (step.action) {
            case SyncAction::ChangedInFolder:
                lines.push_back("from folder  changed  " + name);
                break;
            case SyncAction::AddedInFolder:
                lines.push_back("from folder  added    " + name);
                break;
            case SyncAction::DeletedInFolder:
                lines.push_back("from folder  deleted  " + name);
                break;
            case SyncAction::ChangedInLibrary:
                lines.push_back("to folder    changed  " + name);
                break;
            case SyncAction::AddedInLibrary:
                lines.push_back("to folder    added    " + name);
                break;
            case SyncAction::DeletedInLibrary:
                lines.push_back("to folder    deleted  " + name);
                break;
            case SyncAction::Conflict:
                lines.push_back("conflict     " + name +
                                ": changed on both sides; the library's version stays, the "
                                "folder's is kept beside it as \"" +
                                text::toUtf8(conflictName(step.name)) + "\"");
                break;
            case SyncAction::KeptDeletedInFolder:
                lines.push_back("kept         " + name +
                                ": deleted in the folder but changed in the library");
                break;
            case SyncAction::KeptDeletedInLibrary:
                lines.push_back("kept         " + name +
                                ": deleted in the library but changed in the folder");
                break;
            case SyncAction::Moved:
                lines.push_back("moved        " + name);
                break;
        }
    }
    lines.push_back("synced: " + std::to_string(outcome.fromFolder) + " from the folder, " +
                    std::to_string(outcome.toFolder) + " to the folder, " +
                    std::to_string(outcome.conflicts) + " conflict" +
                    (outcome.conflicts == 1 ? "" : "s") + "; " +
                    std::to_string(outcome.filesWritten) + " files written, " +
                    std::to_string(outcome.filesRemoved) + " removed");
    return lines;
}

}  // namespace codelark::sync
