/*
 * Writes the library's tree into the sync folder in two phases, so a failed run leaves the
 * folder's existing files as they were. FolderWriter::stage lays out every node's entry path, then
 * writes each changed code file, raw copy, listing and the git attributes file as staged temporary
 * files. place renames them into position, removes the scanned files and directories the new
 * layout no longer wants, and fills the export result with file stamps and the tree as the new
 * base. FolderWrite wraps the writer behind State, which owns the result the writer fills, and
 * writeFolder runs both phases in order.
 */
#include "sync/folder_export.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "library/code_library.h"
#include "library/node_kind.h"
#include "sync/entry_names.h"
#include "sync/folder_files.h"
#include "sync/listing.h"
#include "sync/text_form.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

std::string joinPath(std::string_view directory, std::string_view name) {
    return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

// The byte-exact copy sits beside its text file: "a.e.txt" gets "a.e.txt.gb18030".
std::string rawPathOf(const std::string& textPath) {
    return textPath + std::string(kRawSuffix);
}

// Keeps references to the library, folder, scan and result for its whole life. stage must run
// before place, and discard undoes what stage left behind. The destructor calls discard, which has
// nothing left to undo after a successful place.
class FolderWriter final {
public:
    FolderWriter(RecordStore& store, const TreeState& library, const fs::path& folder,
                 const FolderScan& current, const std::unordered_map<std::string, NodeTexts>* texts,
                 ExportResult& result)
        : store_(store),
          library_(library),
          folder_(folder),
          current_(current),
          texts_(texts),
          result_(result) {}

    ~FolderWriter() { discard(); }
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    // Every file to write is written as a temporary file; nothing in the folder changes yet but
    // for new directories, which discard() takes back when they stay empty.
    bool stage(bool removeUntracked) {
        removeUntracked_ = removeUntracked;
        for (const auto& [id, entry] : current_.entries) {
            existing_.insert(entry.text.path);
            if (entry.hasRaw) {
                existing_.insert(rawPathOf(entry.text.path));
            }
        }
        for (const auto& [path, bytes] : current_.listings) {
            existing_.insert(joinPath(path, kListingFile));
        }
        // When untracked files stay, their paths go into foreign_, and writeFile refuses to stage
        // anything at one of them.
        if (!removeUntracked) {
            for (const std::string& path : current_.untracked) {
                foreign_.insert(path);
            }
        } else {
            existing_.insert(current_.untracked.begin(), current_.untracked.end());
        }
        existing_.insert(std::string(kGitAttributesFile));
        // layOut must run first, because writeText and writeListing look up the paths_, entries_
        // and directories_ it fills. The folder itself is made next, before any file is staged.
        layOut();
        makeDirectory(folder_);
        // The user's own attributes (LFS, say) stay; only the lines the folder needs are added.
        if (result_.ok) {
            const std::string attributes = mergedGitAttributes(current_.gitAttributes);
            // The attributes file is written only when it is missing or its text differs from the
            // merged text.
            if (!current_.gitAttributes || *current_.gitAttributes != attributes) {
                writeFile(std::string(kGitAttributesFile), attributes);
            }
        }
        // Code files go in preorder. After the first failure the remaining nodes are skipped,
        // because result_.ok stays false.
        for (const std::string& id : order_) {
            if (!result_.ok) {
                break;
            }
            writeText(id);
        }
        // The root listing uses the empty path and the empty identifier, the same empty parent
        // that layOut starts from. One listing per directory node follows, in preorder.
        if (result_.ok) {
            writeListing("", "");
        }
        for (const std::string& id : order_) {
            if (result_.ok && directories_.count(id) != 0) {
                writeListing(paths_.at(id), id);
            }
        }
        // A failed stage removes its temporary files and any directory it made that is still
        // empty.
        if (!result_.ok) {
            discard();
        }
        return result_.ok;
    }

    // Puts the staged files in place, removes what is gone, and notes what the base keeps.
    bool place() {
        // Staged files are renamed in staging order. On the first failure the rest are discarded
        // as temporaries and the reason becomes the error, while files already placed stay.
        for (std::size_t i = 0; i < staged_.size(); ++i) {
            std::string reason;
            if (!placeStagedFile(staged_[i], reason)) {
                for (std::size_t j = i + 1; j < staged_.size(); ++j) {
                    discardStagedFile(staged_[j]);
                }
                staged_.clear();
                result_.ok = false;
                result_.error = reason;
                return false;
            }
            ++result_.filesWritten;
        }
        staged_.clear();
        // Clearing madeDirectories_ here keeps the destructor's discard from removing directories
        // that now hold placed files.
        madeDirectories_.clear();
        // Leftovers go only after every new file is in place, so a file renamed only in case can
        // be matched by fs::equivalent before its old name is removed.
        removeLeftovers(removeUntracked_);
        // Stamps are taken after the renames, so they describe the placed files, not the
        // temporaries.
        for (const auto& [id, textPath] : toStamp_) {
            result_.base.files[id] = stampOf(textPath);
        }
        // The empty path stands for the folder root and comes first, followed by each directory
        // node's path in preorder.
        result_.directories.emplace_back();
        for (const std::string& id : order_) {
            if (directories_.count(id) != 0) {
                result_.directories.push_back(paths_.at(id));
            }
        }
        result_.base.tree = library_;
        for (auto& [id, node] : result_.base.tree.nodes) {
            node.record = 0;
        }
        return true;
    }

    void discard() {
        for (const StagedFile& staged : staged_) {
            discardStagedFile(staged);
        }
        staged_.clear();
        // Deepest first; a directory that holds anything stays.
        for (auto it = madeDirectories_.rbegin(); it != madeDirectories_.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);
        }
        madeDirectories_.clear();
    }

private:
    // Creates a directory and those above it that are missing, noting each made.
    void makeDirectory(const fs::path& directory) {
        // Each directory is handled once per run, keyed by its native path string. A repeated call
        // returns at once, even after a failure, which has already left result_.ok false.
        if (!createdDirectories_.insert(directory.native()).second) {
            return;
        }
        std::vector<fs::path> missing;
        // Climbs until an existing path or the filesystem root, collecting the missing levels.
        // Creating them in reverse builds parents first: for a/b/c with only a present, it makes
        // a/b and then a/b/c.
        for (fs::path at = directory; !at.empty() && fileKindOf(at) == FileKind::Missing;
             at = at.parent_path()) {
            missing.push_back(at);
            if (at == at.parent_path()) {
                break;
            }
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            std::error_code ec;
            // create_directory returns false without an error when the directory already exists,
            // so a directory that appears meanwhile is accepted but not recorded as made.
            if (fs::create_directory(*it, ec)) {
                madeDirectories_.push_back(*it);
            } else if (ec) {
                fail(*it, "无法创建目录：" + ec.message());
                return;
            }
        }
        // Checked even when nothing was missing, so an existing file or link at the path stops the
        // run.
        const FileKind kind = fileKindOf(directory);
        if (kind != FileKind::Directory) {
            // Never written through: a link where a directory belongs is refused.
            if (result_.ok) {
                result_.ok = false;
                result_.error = kind == FileKind::Link ? refusalOf(directory, kind)
                                                       : shownPath(directory) + " 不是目录";
            }
        }
    }

    bool isDirectory(const std::string& id) const {
        // A node is a directory when it is of folder kind or has any children. A leaf that gains a
        // child therefore moves from a file to a directory with a code file inside.
        return library_.nodes.at(id).content.kind == kFolder || !library_.childrenOf(id).empty();
    }

    // Every node's place in the folder, parents first.
    void layOut() {
        order_ = library_.preorder();
        // parents gets the root and every directory node in preorder, so each directory comes
        // after its ancestors.
        std::vector<std::string> parents = {""};
        for (const std::string& id : order_) {
            if (isDirectory(id)) {
                directories_.insert(id);
                parents.push_back(id);
            }
        }
        for (const std::string& parent : parents) {
            const std::vector<std::string>& children = library_.childrenOf(parent);
            std::vector<EntryRequest> requests;
            requests.reserve(children.size());
            for (const std::string& child : children) {
                requests.push_back(
                    {library_.nodes.at(child).content.name, child, directories_.count(child) != 0});
            }
            // Names are chosen per directory, so collisions are resolved only among siblings.
            const std::vector<std::string> names = entryNames(requests);
            // Parents come before their children in `parents`, so the parent's path is known.
            const std::string base = parent.empty() ? std::string() : paths_.at(parent);
            for (std::size_t i = 0; i < children.size(); ++i) {
                entries_[children[i]] = names[i];
                paths_[children[i]] = joinPath(base, names[i]);
            }
        }
        // desired_ lists every path the finished folder should hold, and removeLeftovers deletes
        // only scanned paths missing from it. writeText adds the code files and raw copies later.
        desired_.insert(std::string(kGitAttributesFile));
        desired_.insert(std::string(kListingFile));
        for (const std::string& id : order_) {
            const std::string& path = paths_.at(id);
            if (directories_.count(id) != 0) {
                desired_.insert(path);
                desired_.insert(joinPath(path, kListingFile));
            }
        }
    }

    std::string textPathOf(const std::string& id) const {
        const std::string& path = paths_.at(id);
        // A directory node keeps its code in kFolderCodeFile inside its directory; a leaf's text
        // file is the entry itself.
        return directories_.count(id) != 0 ? joinPath(path, kFolderCodeFile) : path;
    }

    void fail(const fs::path& file, const std::string& why) {
        if (result_.ok) {
            result_.ok = false;
            result_.error = "无法写入 " + shownPath(file) + "：" + why;
        }
    }

    // Every file, new or not, is written as a temporary file of a fresh name beside it and
    // renamed over it in place(): a run cut short never leaves one half written, and a link
    // planted at its name or at a temporary name is never written through.
    bool writeFile(const std::string& relative, std::string_view bytes) {
        const fs::path file = folderPath(folder_, relative);
        makeDirectory(file.parent_path());
        if (!result_.ok) {
            return false;
        }
        // A file that no listing names is never overwritten; the export stops with an error
        // instead.
        if (foreign_.count(relative) != 0) {
            fail(file,
                 "这里有一个库的清单没有列出的文件；请把它移走，或者使用同步，同步会把它收入库中");
            return false;
        }
        StagedFile staged;
        std::string reason;
        // stageFile's reason becomes the error as it is, unlike fail, which adds the file's shown
        // path.
        if (!stageFile(file, bytes, staged, reason)) {
            result_.ok = false;
            result_.error = reason;
            return false;
        }
        staged_.push_back(std::move(staged));
        return true;
    }

    // The code and remark of a node: what the folder gave for it, else its record's.
    std::string codeOf(const std::string& id, const NodeState& node) {
        // A node found in texts_ takes its code from there. Any other node, or every node when
        // texts_ is null, reads its record in the store, which FolderWrite::stage holds in a read
        // scope.
        if (texts_ != nullptr) {
            const auto given = texts_->find(id);
            if (given != texts_->end()) {
                return given->second.code;
            }
        }
        return store_.readText(node.record, kFieldCode);
    }

    std::string remarkOf(const std::string& id, const NodeState& node) {
        if (texts_ != nullptr) {
            const auto given = texts_->find(id);
            if (given != texts_->end()) {
                return given->second.remark;
            }
        }
        return store_.readText(node.record, kFieldRemark);
    }

    void removeFile(const std::string& relative) {
        std::error_code ec;
        // Only a removal that happened is counted; a missing file or a failed removal changes
        // nothing.
        if (fs::remove(folderPath(folder_, relative), ec)) {
            ++result_.filesRemoved;
        }
    }

    // Writes unless the scan found the file holding these bytes already (`known`); a file the
    // scan did not find is written.
    void writeIfDifferent(const std::string& relative, const std::string& bytes,
                          const std::string* known) {
        // known is null when the scan found no such file, which forces the write. Equal bytes skip
        // the write, so the file and its stamp stay untouched.
        if (known != nullptr && *known == bytes) {
            return;
        }
        writeFile(relative, bytes);
    }

    FileStamp stampOf(const std::string& relative) const { return stampFile(folder_, relative); }

    void writeText(const std::string& id) {
        const NodeState& node = library_.nodes.at(id);
        const std::string textPath = textPathOf(id);
        const bool directory = directories_.count(id) != 0;
        desired_.insert(textPath);
        const auto scanned = current_.entries.find(id);
        const NodeState* before = current_.state.find(id);
        // samePlace requires that the scan found this node, that it was in the previous state, and
        // that its text file already sits at the path the new layout gives it; a renamed or moved
        // node fails this and is written at its new path. To be skipped, the code hash must also
        // be unchanged with no forced rewrite. A leaf's file must exist, and a directory's code
        // file must exist exactly when its code is not empty.
        const bool samePlace = scanned != current_.entries.end() && before != nullptr &&
                               scanned->second.text.path == textPath;
        // With an unchanged text at the same place only the raw copy's presence may be off.
        if (samePlace && before->content.codeHash == node.content.codeHash &&
            !scanned->second.mustRewrite &&
            scanned->second.textExists == (!directory || node.content.codeHash != emptyHash_)) {
            if (scanned->second.hasRaw) {
                desired_.insert(rawPathOf(textPath));
            }
            // The scanned stamp is reused, since the file stays as it is.
            result_.base.files[id] = scanned->second.text;
            return;
        }
        const std::string code = codeOf(id, node);
        if (directory && code.empty()) {
            // A folder without code has no code file: one left from before goes, or the next
            // sync would take its text back as the folder's edit.
            desired_.erase(textPath);
            result_.base.files[id] = FileStamp{textPath};
            return;
        }
        // The file holds the code as converted by toFileText. When convertsExactly reports the
        // conversion is not exact, the code is also staged unchanged as the raw copy, and that
        // copy's path is made desired so removeLeftovers keeps it.
        if (!writeFile(textPath, toFileText(code))) {
            return;
        }
        if (!convertsExactly(code)) {
            desired_.insert(rawPathOf(textPath));
            if (!writeFile(rawPathOf(textPath), code)) {
                return;
            }
        }
        // Only nodes written now are stamped, by place, from the placed file.
        toStamp_.emplace_back(id, textPath);
    }

    void writeListing(const std::string& path, const std::string& id) {
        const std::vector<std::string>& children = library_.childrenOf(id);
        const std::string listingPath = joinPath(path, kListingFile);
        std::vector<ListingEntry> entries;
        entries.reserve(children.size());
        for (const std::string& child : children) {
            const NodeState& node = library_.nodes.at(child);
            ListingEntry entry;
            entry.id = child;
            entry.kind = node.content.kind;
            entry.expanded = node.expanded;
            entry.entry = entries_.at(child);
            entry.name = node.content.name;
            const auto scanned = current_.entries.find(child);
            // The scanned remark is reused when the old listing held it and its hash still matches
            // the node, which spares a read; otherwise remarkOf supplies it.
            if (scanned != current_.entries.end() && scanned->second.listed &&
                textHash(scanned->second.remark) == node.content.remarkHash) {
                entry.remark = scanned->second.remark;
            } else {
                entry.remark = remarkOf(child, node);
            }
            entries.push_back(std::move(entry));
        }
        // A listing is compared with the scanned bytes of the same directory, so an unchanged
        // listing is not rewritten.
        const auto known = current_.listings.find(path);
        const bool existedHere = known != current_.listings.end();
        writeIfDifferent(listingPath, formatListing(entries),
                         existedHere ? &known->second : nullptr);
    }

    void removeLeftovers(bool removeUntracked) {
        // Reverse order puts "a/b/c" before "a/b" before "a", so a directory's contents come
        // before the directory itself.
        std::set<std::string, std::greater<>> files;  // deepest paths first
        std::set<std::string, std::greater<>> directories;
        for (const auto& [id, entry] : current_.entries) {
            // Unlisted scanned entries are taken up only when untracked files are to go. The raw
            // copy path is added for every entry, and removeFile counts nothing when no such file
            // exists.
            if (!entry.listed && !removeUntracked) {
                continue;
            }
            files.insert(entry.text.path);
            files.insert(rawPathOf(entry.text.path));
            if (entry.directory) {
                directories.insert(entry.path);
                files.insert(joinPath(entry.path, kListingFile));
            }
        }
        // The files of a node's second line in a merged listing: the node has what they held.
        files.insert(current_.leftovers.begin(), current_.leftovers.end());
        std::unordered_map<std::string, std::string> desiredByKey;
        for (const std::string& path : desired_) {
            desiredByKey.emplace(collisionKey(path), path);
        }
        for (const std::string& file : files) {
            // A path that is still desired is kept as it is.
            if (desired_.count(file) != 0) {
                continue;
            }
            // On a case-insensitive system a renamed file may be the one just written.
            const auto same = desiredByKey.find(collisionKey(file));
            std::error_code ec;
            if (same != desiredByKey.end() &&
                fs::equivalent(folderPath(folder_, file), folderPath(folder_, same->second), ec)) {
                continue;
            }
            removeFile(file);
        }
        for (const std::string& directory : directories) {
            if (desired_.count(directory) == 0) {
                std::error_code ec;
                fs::remove(folderPath(folder_, directory), ec);  // only when nothing else is left
            }
        }
    }

    RecordStore& store_;
    const TreeState& library_;
    const fs::path& folder_;
    const FolderScan& current_;
    const std::unordered_map<std::string, NodeTexts>* texts_;
    ExportResult& result_;
    bool removeUntracked_ = false;
    std::vector<StagedFile> staged_;
    std::vector<fs::path> madeDirectories_;  // made by stage(), in order, parents first
    std::vector<std::pair<std::string, std::string>> toStamp_;  // node, its text's path
    // The hash of empty code, against which a directory's code hash tells whether it should have a
    // code file.
    const std::uint64_t emptyHash_ = textHash("");
    std::vector<std::string> order_;
    std::set<std::string> directories_;
    std::unordered_map<std::string, std::string> entries_;  // entry name in its directory
    std::unordered_map<std::string, std::string> paths_;    // relative path
    std::set<std::string> desired_;
    std::unordered_set<std::string> existing_;  // text files and listings the scan found
    // Native path strings of the directories makeDirectory has already handled in this run.
    std::unordered_set<fs::path::string_type> createdDirectories_;
    std::unordered_set<std::string> foreign_;  // files no listing names, left alone by export
};

}  // namespace

// result is declared before writer, so it is constructed first and the reference the writer keeps
// to it is valid from the start.
struct FolderWrite::State {
    RecordStore& store;
    ExportResult result;
    FolderWriter writer;
    bool removeUntracked;

    State(RecordStore& s, const TreeState& library, const fs::path& folder,
          const FolderScan& current, bool remove,
          const std::unordered_map<std::string, NodeTexts>* texts)
        : store(s), writer(s, library, folder, current, texts, result), removeUntracked(remove) {
        // The base carries the folder's key in the same folderKey form that readBaseLines compares
        // with a base's folder line.
        result.base.folder = folderKey(folder);
    }
};

FolderWrite::FolderWrite(RecordStore& store, const TreeState& library, const fs::path& folder,
                         const FolderScan& current, bool removeUntracked,
                         const std::unordered_map<std::string, NodeTexts>* texts)
    : state_(std::make_unique<State>(store, library, folder, current, removeUntracked, texts)) {}

FolderWrite::~FolderWrite() = default;

bool FolderWrite::stage() {
    // The store stays in a read scope while staging, because writeText and writeListing may read
    // codes and remarks from records; place reads no record.
    RecordStore::ReadScope scope(state_->store);
    return state_->writer.stage(state_->removeUntracked);
}

bool FolderWrite::place() {
    return state_->writer.place();
}

void FolderWrite::discard() {
    state_->writer.discard();
}

ExportResult& FolderWrite::result() {
    return state_->result;
}

// place runs only after a successful stage, and memoStamp is set in either case. The result is
// moved out before the FolderWrite is destroyed, and its destructor's discard then removes only
// what a failed place left, such as made directories that are still empty.
ExportResult writeFolder(RecordStore& store, const TreeState& library, const fs::path& folder,
                         const FolderScan& current, bool removeUntracked) {
    FolderWrite write(store, library, folder, current, removeUntracked);
    if (write.stage()) {
        write.place();
    }
    write.result().base.memoStamp = store.lastMemoStamp();
    return std::move(write.result());
}

}  // namespace codelark::sync
