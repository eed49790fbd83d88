/*
 * Runs a sync that only moves texts, and gives up before writing anything when it cannot be sure
 * that texts are all that changed. The base lines are read first, and the record file's stamp and
 * memo counter are checked against them. Then the folder side compares watched directory and
 * listing stamps, then per-file stamps. The library side reads records whose memo stamp is newer
 * than the base. writableInPlace and describeSteps then decide whether the plan goes ahead.
 * Writing follows a fixed order: library texts are staged beside their files, folder texts are
 * committed to the store, and the staged files are put in place. Last, the base's hashes and
 * stamps are updated and the base is rewritten.
 */
#include "sync/text_sync.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "sync/base_lines.h"
#include "sync/entry_names.h"
#include "sync/file_stat.h"
#include "sync/folder_files.h"
#include "sync/folder_scan.h"
#include "sync/listing.h"
#include "sync/text_form.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

// An empty directory means the folder itself, so no leading slash is added: joinPath("", "a") is
// "a" and joinPath("x", "a") is "x/a".
std::string joinPath(std::string_view directory, std::string_view name) {
    return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

// directoryOf("a/b/c") gives "a/b", and a path with no slash gives "", the key used for the folder
// itself.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// When there is no slash, rfind returns npos, and npos + 1 wraps to 0, so the whole path is
// compared.
bool isFolderCodeFile(std::string_view path) {
    return path.substr(path.rfind('/') + 1) == kFolderCodeFile;
}

// A stamp whose time and inode are both zero counts as a file that is not there.
bool exists(const FileStamp& stamp) {
    return stamp.time != 0 || stamp.inode != 0;
}

std::string shown(const fs::path& path) {
    return shownPath(path);
}

// What changed, by the node's place in the base.
struct TextChanges {
    // All three maps are keyed by the node's index in base.nodes, not by its identifier.
    std::unordered_map<std::size_t, std::string> fromFolder;   // the stored code
    std::unordered_map<std::size_t, std::string> fromLibrary;  // the stored code
    std::unordered_map<std::size_t, FileStamp> stamps;         // files read whose stamp moved
};

// The path is left out of the comparison; only size, modification time, change time and inode
// decide.
bool sameStamp(const FileStamp& stamp, const FileStat& stat) {
    return stamp.size == stat.size && stamp.time == stat.time &&
           stamp.changeTime == stat.changeTime && stamp.inode == stat.inode;
}

// A file whose stamp moved: read, and compared by its text. False when it came or went, or
// cannot be read (the whole sync then says which).
bool readChangedFile(const fs::path& folder, std::size_t at, const BaseLine& node, FileStamp now,
                     TextChanges& changes) {
    // A file that appeared or vanished is a structural change, which the whole sync has to handle.
    if (exists(now) != exists(node.stamp)) {
        return false;
    }
    std::optional<TextVersions> texts = readTextVersions(folderPath(folder, node.path), false);
    if (!texts || texts->other) {
        return false;  // a merge's two versions make new nodes: the whole sync's work
    }
    if (textHash(texts->code) != node.codeHash) {
        changes.fromFolder.emplace(at, std::move(texts->code));
    }
    // The new stamp is kept even when the text hash matches, so that a file touched without a
    // change is not read again at the next sync.
    changes.stamps.emplace(at, std::move(now));
    return true;
}

// The folder's side. False when an entry came or went anywhere.
bool readFolderChanges(const fs::path& folder, const BaseLines& base, TextChanges& changes) {
    // A moved stamp on any watched directory or listing means an entry was added, removed or
    // renamed somewhere.
    for (const FileStamp& watched : base.watched) {
        if (stampFile(folder, watched.path) != watched) {
            return false;
        }
    }
    // The files grouped by directory, each looked at from there.
    std::unordered_map<std::string_view, std::vector<std::size_t>> byDirectory;
    for (std::size_t at = 0; at < base.nodes.size(); ++at) {
        const std::string_view path = base.nodes[at].path;
        const std::size_t slash = path.rfind('/');
        // The keys are views into base.nodes' paths, which outlive this map. Files at the top of
        // the folder are grouped under "".
        byDirectory[path.substr(0, slash == std::string_view::npos ? 0 : slash)].push_back(at);
    }
    std::vector<std::string_view> names;
    for (const auto& [directory, members] : byDirectory) {
        names.clear();
        for (const std::size_t at : members) {
            const std::string_view path = base.nodes[at].path;
            names.push_back(path.substr(path.rfind('/') + 1));
        }
        // stats[i] is paired with members[i] below, so statFilesIn must return its results in the
        // order of names.
        const std::vector<FileStat> stats = statFilesIn(folderPath(folder, directory), names);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const BaseLine& node = base.nodes[members[i]];
            const FileStat& stat = stats[i];
            if (!sameStamp(node.stamp, stat) &&
                !readChangedFile(folder, members[i], node,
                                 {{}, stat.size, stat.time, stat.changeTime, stat.inode},
                                 changes)) {
                return false;
            }
        }
    }
    return true;
}

// The library's side: the memos written since the last sync.
bool readLibraryChanges(RecordStore& store, const BaseLines& base, TextChanges& changes) {
    RecordStore::ReadScope scope(store);
    for (int record = 1; record <= store.recordCount(); ++record) {
        // A memo stamp no newer than the base's means the record has not been written since the
        // last sync.
        if (store.memoStamp(record) <= base.memoStamp) {
            continue;
        }
        const auto known = base.byId.find(store.nodeId(record));
        // A node the base does not know is new, and a delete-marked record is a removal; both need
        // the whole sync.
        if (known == base.byId.end() || store.isDeleted(record)) {
            return false;
        }
        const BaseLine& node = base.nodes[known->second];
        if (textHash(store.readText(record, kFieldRemark)) != node.remarkHash) {
            return false;  // a remark lives in its parent's listing
        }
        std::string code = store.readText(record, kFieldCode);
        if (textHash(code) != node.codeHash) {
            changes.fromLibrary.emplace(known->second, std::move(code));
        }
    }
    return true;
}

// Whether each library text can replace its file as it is: the file is there and stays, and
// neither the new nor the old text needs a raw copy.
bool writableInPlace(const fs::path& folder, const BaseLines& base, const TextChanges& changes) {
    // The rejected cases, in order, are: a node changed on both sides, a file absent from the
    // folder, an empty code for a folder's code file, a text needing a raw copy, and an existing
    // raw copy that would have to be dropped.
    for (const auto& [at, code] : changes.fromLibrary) {
        if (changes.fromFolder.count(at) != 0) {
            return false;  // changed on both sides
        }
        const BaseLine& node = base.nodes[at];
        if (!exists(node.stamp) || (isFolderCodeFile(node.path) && code.empty()) ||
            !convertsExactly(code) ||
            statFile(folderPath(folder, std::string(node.path) + std::string(kRawSuffix)))
                .regular) {
            return false;
        }
    }
    return true;
}

// The probe sits next to the base; for example, "x/base" gives "x/base.clock".
fs::path clockProbe(const fs::path& basePath) {
    fs::path probe = basePath;
    probe += ".clock";
    return probe;
}

// One step per changed node, in the order of the tree, as the whole sync reports them; false
// when a name cannot be read.
bool describeSteps(const BaseLines& base, const TextChanges& changes, SyncOutcome& outcome) {
    // writableInPlace has already rejected nodes that changed on both sides, so each index appears
    // at most once. Sorting puts the steps in base order.
    std::vector<std::pair<std::size_t, bool>> changed;  // place, from the folder
    for (const auto& [at, code] : changes.fromFolder) {
        changed.emplace_back(at, true);
    }
    for (const auto& [at, code] : changes.fromLibrary) {
        changed.emplace_back(at, false);
    }
    std::sort(changed.begin(), changed.end());
    for (const auto& [at, fromFolder] : changed) {
        const BaseLine& node = base.nodes[at];
        // Names are kept escaped in the base, so each one is turned back into its stored GB18030
        // form for the step.
        std::optional<std::string> name = unescapeField(node.name);
        if (!name) {
            return false;
        }
        outcome.steps.push_back(
            {fromFolder ? SyncAction::ChangedInFolder : SyncAction::ChangedInLibrary,
             std::string(node.id),
             std::move(*name),
             {}});
        ++(fromFolder ? outcome.fromFolder : outcome.toFolder);
    }
    return true;
}

}  // namespace

std::optional<SyncOutcome> syncTextsOnly(CodeLibrary& library, const fs::path& folder,
                                         const fs::path& basePath, int parentPositionWrites) {
    RecordStore& store = library.store();
    std::optional<BaseLines> base = readBaseLines(basePath, folder);
    // A library memo counter behind the base's, or any change to the record file's stamp since the
    // base was written, means the base cannot describe the library.
    if (!base || store.lastMemoStamp() < base->memoStamp ||
        readRecordFileStamp(store.path()) != base->records) {
        return std::nullopt;
    }
    TextChanges changes;
    SyncOutcome outcome;
    outcome.textsOnly = true;
    // The checks short-circuit in this order, so describeSteps only runs once writableInPlace has
    // ruled out double changes. Nothing is written while any check can still fail.
    if (!readFolderChanges(folder, *base, changes) || !readLibraryChanges(store, *base, changes) ||
        !writableInPlace(folder, *base, changes) || !describeSteps(*base, changes, outcome)) {
        return std::nullopt;
    }
    // Every node changed in the folder must still map to a record, or the transaction below would
    // write to nothing.
    for (const auto& [at, code] : changes.fromFolder) {
        if (store.recordOfNodeId(base->nodes[at].id) <= 0) {
            return std::nullopt;
        }
    }
    // The library's texts are written beside their files first, then the folder's texts are
    // committed to the library, and only then do the files go into place: a failure on either
    // side leaves both as they were.
    std::vector<std::pair<std::size_t, StagedFile>> staged;
    const auto discardAll = [&staged] {
        for (const auto& [at, file] : staged) {
            discardStagedFile(file);
        }
    };
    // If staging fails, the files already staged are discarded and the outcome carries stageFile's
    // error. A non-null result then means an attempt was made.
    for (const auto& [at, code] : changes.fromLibrary) {
        StagedFile file;
        if (!stageFile(folderPath(folder, std::string(base->nodes[at].path)), toFileText(code),
                       file, outcome.error)) {
            discardAll();
            return outcome;
        }
        staged.emplace_back(at, std::move(file));
    }
    if (!changes.fromFolder.empty()) {
        {
            // The inner block ends the transaction before the tree is reloaded and the parent
            // links are synced.
            RecordStore::Transaction transaction(store);
            for (const auto& [at, code] : changes.fromFolder) {
                store.writeText(store.recordOfNodeId(base->nodes[at].id), kFieldCode, code);
            }
        }
        library.loadTree();
        library.syncParentLinks(parentPositionWrites);
        outcome.libraryChanged = true;
        // The staged files are discarded so the folder is left as it was. libraryChanged stays
        // true because the store was already touched.
        if (store.hasWriteFailure()) {
            discardAll();
            outcome.error = libraryWriteFailure(store);
            return outcome;
        }
        // Storing the new hashes in the base makes the next sync treat these texts as already
        // synced.
        for (const auto& [at, code] : changes.fromFolder) {
            base->nodes[at].codeHash = textHash(code);
        }
    }
    std::set<std::string> touchedDirectories;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const std::size_t at = staged[i].first;
        // If placing a file fails, only the files not yet placed are discarded. Files already
        // placed stay, and the base is not rewritten.
        if (!placeStagedFile(staged[i].second, outcome.error)) {
            for (std::size_t j = i + 1; j < staged.size(); ++j) {
                discardStagedFile(staged[j].second);
            }
            return outcome;
        }
        const std::string path(base->nodes[at].path);
        ++outcome.filesWritten;
        base->nodes[at].codeHash = textHash(changes.fromLibrary.at(at));
        // Placing the file changed its stamp, so it is taken again; otherwise the next sync would
        // read the file once more.
        changes.stamps[at] = stampFile(folder, path);
        touchedDirectories.insert(directoryOf(path));
    }
    for (auto& [at, stamp] : changes.stamps) {
        base->nodes[at].stamp = std::move(stamp);
    }
    if (!touchedDirectories.empty()) {
        // The wait ensures that the directory stamps taken next come from a later clock tick than
        // the writes just made.
        waitForNextClockTick(clockProbe(basePath));
    }
    // Placing files changes their directories' stamps. Retaking them keeps the next sync from
    // mistaking this sync's own writes for entries added or removed.
    for (FileStamp& watched : base->watched) {
        if (touchedDirectories.count(watched.path) != 0) {
            watched = stampFile(folder, watched.path);
        }
    }
    const std::int64_t memoStamp = store.lastMemoStamp();
    const std::optional<RecordFileStamp> records = readRecordFileStamp(store.path());
    // The base is rewritten only when a stamp, the memo counter or the record file's stamp moved.
    // An unreadable record file stops the sync before the write.
    if (!changes.stamps.empty() || memoStamp != base->memoStamp || records != base->records) {
        if (!records) {
            outcome.error = "无法读取 " + shown(store.path());
            return outcome;
        }
        base->memoStamp = memoStamp;
        base->records = *records;
        if (!writeBaseLines(basePath, *base)) {
            outcome.error = "无法写入 " + shown(basePath);
            return outcome;
        }
    }
    outcome.ok = true;
    return outcome;
}

// Replaces the whole watched list. Each directory contributes its own stamp and its listing's
// stamp, and the attributes file at the folder's top is stamped once. The clock wait comes first,
// so every stamp is taken after the last write.
void stampFolderAndRecords(SyncBase& base, const fs::path& folder,
                           const std::vector<std::string>& directories, const fs::path& edbPath,
                           const fs::path& basePath) {
    waitForNextClockTick(clockProbe(basePath));
    base.watched.clear();
    for (const std::string& directory : directories) {
        base.watched.push_back(stampFile(folder, directory));
        base.watched.push_back(stampFile(folder, joinPath(directory, kListingFile)));
    }
    base.watched.push_back(stampFile(folder, std::string(kGitAttributesFile)));
    base.records = readRecordFileStamp(edbPath);
}

}  // namespace codelark::sync
