#include "sync/text_sync.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "library/current_record_guard.h"
#include "sync/entry_names.h"
#include "sync/file_stat.h"
#include "sync/folder_scan.h"
#include "sync/listing.h"
#include "sync/text_form.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

std::string joinPath(std::string_view directory, std::string_view name) {
    return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool isFolderCodeFile(const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    return name == kFolderCodeFile;
}

bool exists(const FileStamp& stamp) {
    return stamp.time != 0 || stamp.inode != 0;
}

std::string shown(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Replaces a file through a temporary one, so that a run cut short never leaves it half written.
bool replaceFile(const fs::path& file, std::string_view bytes, std::string& error) {
    fs::path temporary = file;
    temporary += ".codelark-tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            error =
                "cannot write " + shown(file) + ": the disk is full or the folder is not writable";
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write " + shown(file) + ": " + ec.message();
        return false;
    }
    return true;
}

struct TextChanges {
    std::unordered_map<std::string, std::string> fromFolder;   // identifier -> stored code
    std::unordered_map<std::string, std::string> fromLibrary;  // identifier -> stored code
    std::unordered_map<std::string, FileStamp> stamps;         // files read whose stamp moved
};

// A file whose stamp moved: read, and compared by its text. False when it came or went, or
// cannot be read (the whole sync then says which).
bool readChangedFile(const fs::path& folder, const std::string& id, const FileStamp& stamp,
                     FileStamp now, const SyncBase& base, TextChanges& changes) {
    if (exists(now) != exists(stamp)) {
        return false;
    }
    std::optional<std::string> code = readTextFile(folderPath(folder, stamp.path), false);
    if (!code) {
        return false;
    }
    if (textHash(*code) != base.tree.nodes.at(id).content.codeHash) {
        changes.fromFolder.emplace(id, std::move(*code));
    }
    changes.stamps.emplace(id, std::move(now));
    return true;
}

bool sameStamp(const FileStamp& stamp, const FileStat& stat) {
    return stamp.size == stat.size && stamp.time == stat.time &&
           stamp.changeTime == stat.changeTime && stamp.inode == stat.inode;
}

// The folder's side. False when an entry came or went anywhere.
bool readFolderChanges(const fs::path& folder, const SyncBase& base, TextChanges& changes) {
    for (const FileStamp& watched : base.watched) {
        if (stampFile(folder, watched.path) != watched) {
            return false;
        }
    }
    // The files grouped by directory, each looked at from there.
    using File = std::pair<const std::string, FileStamp>;
    std::unordered_map<std::string_view, std::vector<const File*>> byDirectory;
    for (const File& file : base.files) {
        const std::string_view path = file.second.path;
        const std::size_t slash = path.rfind('/');
        byDirectory[path.substr(0, slash == std::string_view::npos ? 0 : slash)].push_back(&file);
    }
    std::vector<std::string_view> names;
    for (const auto& [directory, files] : byDirectory) {
        names.clear();
        for (const File* file : files) {
            const std::string_view path = file->second.path;
            names.push_back(path.substr(path.rfind('/') + 1));
        }
        const std::vector<FileStat> stats = statFilesIn(folderPath(folder, directory), names);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto& [id, stamp] = *files[i];
            const FileStat& stat = stats[i];
            if (!sameStamp(stamp, stat) &&
                !readChangedFile(folder, id, stamp,
                                 {stamp.path, stat.size, stat.time, stat.changeTime, stat.inode},
                                 base, changes)) {
                return false;
            }
        }
    }
    return true;
}

// The library's side: the memos written since the last sync.
bool readLibraryChanges(RecordStore& store, const SyncBase& base, TextChanges& changes) {
    RecordStore::ReadScope scope(store);
    for (int record = 1; record <= store.recordCount(); ++record) {
        if (store.memoStamp(record) <= base.memoStamp) {
            continue;
        }
        const std::string id = store.nodeId(record);
        const NodeState* known = base.tree.find(id);
        if (known == nullptr || store.isDeleted(record)) {
            return false;
        }
        store.goTo(record);
        if (textHash(store.readText(kFieldRemark)) != known->content.remarkHash) {
            return false;  // a remark lives in its parent's listing
        }
        std::string code = store.readText(kFieldCode);
        if (textHash(code) != known->content.codeHash) {
            changes.fromLibrary.emplace(id, std::move(code));
        }
    }
    return true;
}

// Whether each library text can replace its file as it is: the file is there and stays, and
// neither the new nor the old text needs a raw copy.
bool writableInPlace(const fs::path& folder, const SyncBase& base, const TextChanges& changes) {
    for (const auto& [id, code] : changes.fromLibrary) {
        if (changes.fromFolder.count(id) != 0) {
            return false;  // changed on both sides
        }
        const FileStamp& stamp = base.files.at(id);
        if (!exists(stamp) || (isFolderCodeFile(stamp.path) && code.empty()) ||
            !convertsExactly(code) ||
            statFile(folderPath(folder, stamp.path + std::string(kRawSuffix))).regular) {
            return false;
        }
    }
    return true;
}

fs::path clockProbe(const fs::path& basePath) {
    fs::path probe = basePath;
    probe += ".clock";
    return probe;
}

}  // namespace

std::optional<SyncOutcome> syncTextsOnly(CodeLibrary& library, const fs::path& folder,
                                         const fs::path& basePath, SyncBase& base,
                                         int parentPositionWrites) {
    RecordStore& store = library.store();
    if (!base.records || base.watched.empty() || base.order.size() != base.tree.nodes.size() ||
        base.files.size() != base.tree.nodes.size() || store.lastMemoStamp() < base.memoStamp ||
        readRecordFileStamp(store.path()) != base.records) {
        return std::nullopt;
    }
    CurrentRecordGuard guard(store);
    TextChanges changes;
    if (!readFolderChanges(folder, base, changes) || !readLibraryChanges(store, base, changes) ||
        !writableInPlace(folder, base, changes)) {
        return std::nullopt;
    }
    for (const auto& [id, code] : changes.fromFolder) {
        if (store.recordOfNodeId(id) <= 0) {
            return std::nullopt;
        }
    }
    SyncOutcome outcome;
    outcome.textsOnly = true;
    if (!changes.fromFolder.empty()) {
        {
            RecordStore::Transaction transaction(store);
            for (const auto& [id, code] : changes.fromFolder) {
                store.goTo(store.recordOfNodeId(id));
                store.writeText(kFieldCode, code);
            }
        }
        library.loadTree();
        library.syncParentLinks(parentPositionWrites);
        outcome.libraryChanged = true;
    }
    std::set<std::string> touchedDirectories;
    for (const auto& [id, code] : changes.fromLibrary) {
        const std::string& path = base.files.at(id).path;
        if (!replaceFile(folderPath(folder, path), toFileText(code), outcome.error)) {
            return outcome;
        }
        ++outcome.filesWritten;
        changes.stamps[id] = stampFile(folder, path);
        touchedDirectories.insert(directoryOf(path));
    }
    // The steps in the order of the tree, as the whole sync reports them.
    for (const std::string& id : base.order) {
        const bool fromFolder = changes.fromFolder.count(id) != 0;
        if (!fromFolder && changes.fromLibrary.count(id) == 0) {
            continue;
        }
        NodeState& node = base.tree.nodes.at(id);
        outcome.steps.push_back(
            {fromFolder ? SyncAction::ChangedInFolder : SyncAction::ChangedInLibrary,
             id,
             node.content.name,
             {}});
        ++(fromFolder ? outcome.fromFolder : outcome.toFolder);
        node.content.codeHash =
            textHash(fromFolder ? changes.fromFolder.at(id) : changes.fromLibrary.at(id));
    }
    for (auto& [id, stamp] : changes.stamps) {
        base.files[id] = std::move(stamp);
    }
    if (!touchedDirectories.empty()) {
        waitForNextClockTick(clockProbe(basePath));
    }
    for (FileStamp& watched : base.watched) {
        if (touchedDirectories.count(watched.path) != 0) {
            watched = stampFile(folder, watched.path);
        }
    }
    const std::int64_t memoStamp = store.lastMemoStamp();
    const std::optional<RecordFileStamp> records = readRecordFileStamp(store.path());
    if (!changes.stamps.empty() || memoStamp != base.memoStamp || records != base.records) {
        base.memoStamp = memoStamp;
        base.records = records;
        if (!writeSyncBase(basePath, base)) {
            outcome.error = "cannot write " + shown(basePath);
            return outcome;
        }
    }
    outcome.ok = true;
    return outcome;
}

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
