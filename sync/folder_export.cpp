#include "sync/folder_export.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "library/code_library.h"
#include "library/current_record_guard.h"
#include "library/file_replace.h"
#include "library/node_kind.h"
#include "sync/entry_names.h"
#include "sync/listing.h"
#include "sync/text_form.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

std::string joinPath(std::string_view directory, std::string_view name) {
    return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

std::string rawPathOf(const std::string& textPath) {
    return textPath + std::string(kRawSuffix);
}

class FolderWriter final {
public:
    FolderWriter(RecordStore& store, const TreeState& library, const fs::path& folder,
                 const FolderScan& current, ExportResult& result)
        : store_(store), library_(library), folder_(folder), current_(current), result_(result) {}

    void run(bool removeUntracked) {
        for (const auto& [id, entry] : current_.entries) {
            existing_.insert(entry.text.path);
            if (entry.hasRaw) {
                existing_.insert(rawPathOf(entry.text.path));
            }
        }
        for (const auto& [path, bytes] : current_.listings) {
            existing_.insert(joinPath(path, kListingFile));
        }
        if (!removeUntracked) {
            for (const std::string& path : current_.untracked) {
                foreign_.insert(path);
            }
        } else {
            existing_.insert(current_.untracked.begin(), current_.untracked.end());
        }
        existing_.insert(std::string(kGitAttributesFile));
        layOut();
        std::error_code ec;
        fs::create_directories(folder_, ec);
        writeIfDifferent(std::string(kGitAttributesFile), gitAttributesText(), nullptr);
        for (const std::string& id : order_) {
            if (!result_.ok) {
                return;
            }
            writeText(id);
        }
        writeListing("", "");
        for (const std::string& id : order_) {
            if (result_.ok && directories_.count(id) != 0) {
                writeListing(paths_.at(id), id);
            }
        }
        if (result_.ok) {
            removeLeftovers(removeUntracked);
        }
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
    }

private:
    bool isDirectory(const std::string& id) const {
        return library_.nodes.at(id).content.kind == kFolder || !library_.childrenOf(id).empty();
    }

    // Every node's place in the folder, parents first.
    void layOut() {
        order_ = library_.preorder();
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
            const std::vector<std::string> names = entryNames(requests);
            // Parents come before their children in `parents`, so the parent's path is known.
            const std::string base = parent.empty() ? std::string() : paths_.at(parent);
            for (std::size_t i = 0; i < children.size(); ++i) {
                entries_[children[i]] = names[i];
                paths_[children[i]] = joinPath(base, names[i]);
            }
        }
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
        return directories_.count(id) != 0 ? joinPath(path, kFolderCodeFile) : path;
    }

    void fail(const std::string& relative, const std::string& why) {
        if (result_.ok) {
            result_.ok = false;
            const std::u8string shown = folderPath(folder_, relative).u8string();
            result_.error = "cannot write " + std::string(shown.begin(), shown.end()) + ": " + why;
        }
    }

    // A file the folder had is replaced through a temporary one, so that a run cut short never
    // leaves it half written; a new file is written in place (a half one would only be new).
    bool writeFile(const std::string& relative, std::string_view bytes) {
        const fs::path file = folderPath(folder_, relative);
        std::error_code ec;
        const fs::path directory = file.parent_path();
        if (createdDirectories_.insert(directory.native()).second) {
            fs::create_directories(directory, ec);
        }
        if (foreign_.count(relative) != 0) {
            fail(relative,
                 "a file that the library's listings do not name is in the way; move "
                 "it elsewhere, or sync, which takes it into the library");
            return false;
        }
        // A new file is written in place; one that is there is replaced through a temporary one.
        fs::path target = file;
        if (existing_.count(relative) != 0) {
            target += ".codelark-tmp";
        }
        // A stream opens a path whatever its characters, on every system.
        const FileReplace written = replaceFile(file, target, bytes, ec);
        if (written == FileReplace::WriteFailed) {
            fail(relative, "the disk is full or the folder is not writable");
            return false;
        }
        if (written == FileReplace::RenameFailed) {
            fail(relative, ec.message());
            return false;
        }
        ++result_.filesWritten;
        return true;
    }

    void removeFile(const std::string& relative) {
        std::error_code ec;
        if (fs::remove(folderPath(folder_, relative), ec)) {
            ++result_.filesRemoved;
        }
    }

    // Writes unless the file already holds these bytes; `known` spares reading it when the scan
    // already has it.
    void writeIfDifferent(const std::string& relative, const std::string& bytes,
                          const std::string* known) {
        if (known != nullptr && *known == bytes) {
            return;
        }
        if (known == nullptr) {
            std::ifstream in(folderPath(folder_, relative), std::ios::binary);
            if (in) {
                const std::string present((std::istreambuf_iterator<char>(in)), {});
                if (present == bytes) {
                    return;
                }
            }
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
        const bool samePlace = scanned != current_.entries.end() && before != nullptr &&
                               scanned->second.text.path == textPath;
        // With an unchanged text at the same place only the raw copy's presence may be off.
        if (samePlace && before->content.codeHash == node.content.codeHash &&
            scanned->second.textExists == (!directory || node.content.codeHash != emptyHash_)) {
            if (scanned->second.hasRaw) {
                desired_.insert(rawPathOf(textPath));
            }
            result_.base.files[id] = scanned->second.text;
            return;
        }
        store_.goTo(node.record);
        const std::string code = store_.readText(kFieldCode);
        if (directory && code.empty()) {
            // A folder without code has no code file: one left from before goes, or the next
            // sync would take its text back as the folder's edit.
            desired_.erase(textPath);
            result_.base.files[id] = FileStamp{textPath};
            return;
        }
        if (!writeFile(textPath, toFileText(code))) {
            return;
        }
        if (!convertsExactly(code)) {
            desired_.insert(rawPathOf(textPath));
            if (!writeFile(rawPathOf(textPath), code)) {
                return;
            }
        }
        result_.base.files[id] = stampOf(textPath);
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
            if (scanned != current_.entries.end() && scanned->second.listed &&
                textHash(scanned->second.remark) == node.content.remarkHash) {
                entry.remark = scanned->second.remark;
            } else {
                store_.goTo(node.record);
                entry.remark = store_.readText(kFieldRemark);
            }
            entries.push_back(std::move(entry));
        }
        const auto known = current_.listings.find(path);
        const bool existedHere = known != current_.listings.end();
        writeIfDifferent(listingPath, formatListing(entries),
                         existedHere ? &known->second : nullptr);
    }

    void removeLeftovers(bool removeUntracked) {
        std::set<std::string, std::greater<>> files;  // deepest paths first
        std::set<std::string, std::greater<>> directories;
        for (const auto& [id, entry] : current_.entries) {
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
        std::unordered_map<std::string, std::string> desiredByKey;
        for (const std::string& path : desired_) {
            desiredByKey.emplace(collisionKey(path), path);
        }
        for (const std::string& file : files) {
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
    ExportResult& result_;
    const std::uint64_t emptyHash_ = textHash("");
    std::vector<std::string> order_;
    std::set<std::string> directories_;
    std::unordered_map<std::string, std::string> entries_;  // entry name in its directory
    std::unordered_map<std::string, std::string> paths_;    // relative path
    std::set<std::string> desired_;
    std::unordered_set<std::string> existing_;  // text files and listings the scan found
    std::unordered_set<fs::path::string_type> createdDirectories_;
    std::unordered_set<std::string> foreign_;  // files no listing names, left alone by export
};

}  // namespace

ExportResult writeFolder(RecordStore& store, const TreeState& library, const fs::path& folder,
                         const FolderScan& current, bool removeUntracked) {
    ExportResult result;
    result.base.folder = folderKey(folder);
    result.base.memoStamp = store.lastMemoStamp();
    CurrentRecordGuard guard(store);
    RecordStore::ReadScope scope(store);
    FolderWriter(store, library, folder, current, result).run(removeUntracked);
    return result;
}

}  // namespace codelark::sync
