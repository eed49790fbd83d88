/*
 * Reads a library's folder form into a tree of nodes with their files' details, without ever
 * following a link. A Scanner walks the folder depth first: for each directory it lists the names,
 * parses the listing, picks one line per node id, and adds listed entries, descending into
 * directories. It then turns every unclaimed name into a new node. The Scanner shares state across
 * the walk: taken_ holds claimed paths, listedIn_ holds ids already met, and versions_ holds texts
 * found in merge markers or on duplicate listing lines, which become conflict copies beside their
 * node. The first error stops the walk, and scanFolder then empties the tree. The free functions
 * read a text file, preferring its raw copy and splitting merge markers.
 */
#include "sync/folder_scan.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <unordered_set>

#include "language/declaration_parser.h"
#include "library/node_identity.h"
#include "library/node_kind.h"
#include "sync/entry_names.h"
#include "sync/file_stat.h"
#include "sync/folder_files.h"
#include "sync/merge_conflict.h"
#include "sync/sync_plan.h"
#include "sync/text_form.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

std::string joinPath(std::string_view directory, std::string_view name) {
    // For the root the directory is "", so "a.txt" stays "a.txt", while "src" and "a.txt" give
    // "src/a.txt".
    return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

std::string utf8Name(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

// The stored form of a file's UTF-8 text: a text that is not UTF-8 is taken as it is.
std::string storedForm(std::string_view utf8) {
    if (std::optional<std::string> stored = fromFileText(utf8)) {
        return std::move(*stored);
    }
    return std::string(utf8);
}

// The folder's own files: a link or anything else than what they must be is refused by name.
bool isFormFile(std::string_view name) {
    return name == kListingFile || name == kFolderCodeFile || name == kGitAttributesFile;
}

// The stem a file name gives a new node: without ".e.txt", ".txt" or another last extension.
std::string stemOf(std::string_view name) {
    // ".e.txt" is tried before ".txt", so "sum.e.txt" gives "sum" rather than "sum.e"; "x.cpp"
    // gives "x".
    for (const std::string_view extension :
         {std::string_view(".e.txt"), std::string_view(".txt")}) {
        // The name must be longer than the extension: a file named exactly ".txt" falls through to
        // the dot rule below.
        if (name.size() > extension.size() && name.ends_with(extension)) {
            return std::string(name.substr(0, name.size() - extension.size()));
        }
    }
    const std::size_t dot = name.rfind('.');
    // A name with no dot, or whose only last dot is its first character such as ".profile", is
    // kept whole.
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// One name of a directory listing. When fileKindOf gives a directory path a kind other than
// Directory or Link (Unreadable, say), both flags stay false, and visit and addListed treat the
// name as neither file nor directory.
struct DirectoryItem {
    bool directory = false;
    bool regular = false;
    FileKind kind = FileKind::Missing;
};

class Scanner final {
public:
    Scanner(const fs::path& folder, CodeReading reading, const SyncBase* base)
        : folder_(folder), reading_(reading), base_(base) {}

    // A folder that does not exist leaves the scan empty with no error and exists false. A link or
    // anything else that is not a directory is an error, since symlink_status does not follow it.
    void scanRoot(FolderScan& scan) {
        scan_ = &scan;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(folder_, ec);
        if (status.type() == fs::file_type::not_found) {
            return;
        }
        if (ec || status.type() != fs::file_type::directory) {
            fail(display(folder_) + " 不是可以读取的目录");
            return;
        }
        std::map<std::string, DirectoryItem> items;
        if (!listDirectory("", items)) {
            return;
        }
        if (items.count(std::string(kGitAttributesFile)) != 0) {
            const FileRead attributes = readRegularFile(folderPath(folder_, kGitAttributesFile));
            if (!attributes.bytes) {
                fail(attributes.reason);
                return;
            }
            scan.gitAttributes = attributes.bytes;
        }
        // Only names that do not start with a dot count: a folder holding nothing else (say only
        // ".git") and no listing is not yet a folder form and is no error.
        const bool anything = std::any_of(items.begin(), items.end(), [](const auto& item) {
            return !item.first.starts_with(".");
        });
        if (items.count(std::string(kListingFile)) == 0) {
            if (anything) {
                fail("缺少 " + display(folderPath(folder_, kListingFile)) +
                     "：这不是库的文件夹（普通的源码文件请用 import-sources 导入）");
            }
            return;
        }
        scan.exists = true;
        // The root has the relative path "" and the parent id "", and must have a listing.
        visit("", "", true, items);
    }

private:
    std::string display(const fs::path& path) const {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    // The first failure wins and later messages are dropped; callers check failed() to stop their
    // own loops.
    void fail(std::string message) {
        if (scan_->error.empty()) {
            scan_->error = std::move(message);
        }
    }

    bool failed() const { return !scan_->error.empty(); }

    // `items` is a std::map, so its name order is the order in which unlisted names become new
    // nodes.
    bool listDirectory(const std::string& relative, std::map<std::string, DirectoryItem>& items) {
        const fs::path directory = folderPath(folder_, relative);
        std::error_code ec;
        fs::directory_iterator it(directory, ec);
        // The loop ends at the first error from increment or status, and that error is reported
        // after the loop.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::file_status status = it->symlink_status(ec);
            if (ec) {
                break;
            }
            const std::string name = utf8Name(it->path());
            const fs::file_type type = status.type();
            FileKind kind = type == fs::file_type::regular     ? FileKind::Regular
                            : type == fs::file_type::directory ? FileKind::Directory
                            : type == fs::file_type::symlink   ? FileKind::Link
                                                               : FileKind::Other;
            // A junction on Windows may pass for a directory here; the system's own look tells.
            if (kind == FileKind::Directory) {
                kind = fileKindOf(it->path());
            }
            // A link is never followed, and nothing but a file or directory is read: where the
            // folder's own names or a node's entry stand, either stops the scan. Other dot-names
            // (".git", a temporary file) are not the folder form's.
            if ((kind == FileKind::Link || kind == FileKind::Other) &&
                (!name.starts_with(".") || isFormFile(name))) {
                fail(refusalOf(it->path(), kind));
                return false;
            }
            if (kind == FileKind::Link || kind == FileKind::Other) {
                continue;
            }
            DirectoryItem& item = items[name];
            item.kind = kind;
            item.directory = kind == FileKind::Directory;
            item.regular = kind == FileKind::Regular;
        }
        if (ec) {
            fail("无法读取目录 " + display(directory) + "：" + ec.message());
            return false;
        }
        return true;
    }

    void visit(const std::string& relative, const std::string& parentId, bool needsListing,
               std::map<std::string, DirectoryItem>& items) {
        std::vector<std::string>& children = scan_->state.children[parentId];
        std::vector<std::pair<std::string, bool>> handled;  // names taken by listed entries
        // needsListing is false below an untracked directory, where a missing listing just means
        // every name there is new.
        const bool hasListing = items.count(std::string(kListingFile)) != 0;
        const std::string listingRelative = joinPath(relative, kListingFile);
        const fs::path listingFile = folderPath(folder_, listingRelative);
        if (!hasListing && needsListing) {
            fail("缺少 " + display(listingFile));
            return;
        }
        if (hasListing) {
            // A listing that cannot be read as a plain file stops everything: read as empty,
            // it would delete every node it names.
            const FileRead read = readRegularFile(listingFile);
            if (!read.bytes) {
                fail(read.reason);
                return;
            }
            const std::string& bytes = *read.bytes;
            const ListingParse parsed = parseListing(bytes);
            if (!parsed.error.empty()) {
                fail(display(listingFile) + " 第 " + std::to_string(parsed.errorLine) + " 行：" +
                     parsed.error);
                return;
            }
            // The listing's bytes are kept by the directory's relative path.
            scan_->listings[relative] = bytes;
            std::vector<const ListingEntry*> again;
            // The chosen lines are all added before the remaining lines are looked at, so that the
            // node a second line belongs to has normally been read by then.
            for (const ListingEntry* listed : chooseLines(parsed.entries, relative, items, again)) {
                if (!addListed(relative, parentId, listingRelative, *listed, items, children)) {
                    return;
                }
            }
            for (const ListingEntry* listed : again) {
                if (!takeListedAgain(relative, *listed)) {
                    return;
                }
            }
        }
        // What no listing names becomes new nodes, in name order.
        for (auto& [name, item] : items) {
            if (failed()) {
                return;
            }
            // Dot-names, names that are neither file nor directory, and paths already claimed by a
            // listed node or a second line are skipped.
            if (name.starts_with(".") || item.regular == item.directory ||
                taken_.count(joinPath(relative, name))) {
                continue;
            }
            // A regular file whose name is another item's name plus kRawSuffix belongs to that
            // item.
            if (item.regular && name.ends_with(kRawSuffix) &&
                items.count(name.substr(0, name.size() - kRawSuffix.size())) != 0) {
                continue;  // the raw copy of another file
            }
            addUntracked(relative, parentId, name, item.directory, children, items);
        }
    }

    // The lines that stand for nodes, in order, and in `again` those of nodes named before:
    // git's merge keeps both lines of a node renamed on both sides (listings merge by union).
    // Of a node's lines, the first whose entry is there stands for it.
    std::vector<const ListingEntry*> chooseLines(const std::vector<ListingEntry>& entries,
                                                 const std::string& relative,
                                                 const std::map<std::string, DirectoryItem>& items,
                                                 std::vector<const ListingEntry*>& again) {
        // An entry is present when its name is in this directory and no node has claimed its path
        // yet.
        const auto present = [&](const ListingEntry& entry) {
            const auto item = items.find(entry.entry);
            return item != items.end() && !taken_.count(joinPath(relative, entry.entry));
        };
        std::unordered_map<std::string, std::size_t> chosen;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Ids already listed in another directory get no chosen line here, so every line of
            // theirs ends up in `again`.
            if (listedIn_.count(entries[i].id) != 0) {
                continue;
            }
            const auto [at, first] = chosen.emplace(entries[i].id, i);
            if (!first && !present(entries[at->second]) && present(entries[i])) {
                at->second = i;
            }
        }
        std::vector<const ListingEntry*> lines;
        // The chosen lines keep the listing's order.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto at = chosen.find(entries[i].id);
            if (at != chosen.end() && at->second == i) {
                lines.push_back(&entries[i]);
            } else {
                again.push_back(&entries[i]);
            }
        }
        return lines;
    }

    // A second line of a node already read: its file, when it is another regular file that no
    // node has, belongs to that node too, and a text in it that the node does not have becomes a
    // conflict copy beside the node. The file itself goes (a directory is left to be a new node).
    bool takeListedAgain(const std::string& relative, const ListingEntry& listed) {
        const std::string path = joinPath(relative, listed.entry);
        // Nothing happens for a path already claimed or for an id that has no entry in the scan.
        if (taken_.count(path) != 0 || scan_->entries.count(listed.id) == 0) {
            return true;
        }
        const fs::path file = folderPath(folder_, path);
        const FileKind kind = fileKindOf(file);
        // A directory, a missing path or anything else is left to visit's loop, where a directory
        // becomes a new node.
        if (kind != FileKind::Regular) {
            return true;
        }
        std::string problem;
        // Read as a tracked file, so its raw copy is consulted and merge markers are split.
        const std::optional<TextVersions> texts = readTextVersions(file, false, &problem);
        if (!texts) {
            fail(problem);
            return false;
        }
        // Claiming the path keeps visit's loop from making it a new node; leftovers records it
        // among the scan's results.
        taken_.insert(path);
        scan_->leftovers.push_back(path);
        const std::string id = listed.id;
        // The node's own text goes first into its versions, then this file's texts; addVersion
        // drops any text already among them.
        if (!ensureVersions(id)) {
            return false;
        }
        addVersion(id, texts->code);
        if (texts->other) {
            addVersion(id, *texts->other);
        }
        addMergeCopies(id);
        return !failed();
    }

    // The texts a node was found with: its own first, then the other sides' of a merge.
    bool ensureVersions(const std::string& id) {
        // When the node's text was not read during the scan (Never, or Changed with a matching
        // base), it is read now and its hash set. A node without a text file gets an empty code.
        if (versions_.count(id) != 0) {
            return true;
        }
        FolderEntry& entry = scan_->entries.at(id);
        if (!entry.code) {
            std::string problem;
            entry.code = entry.textExists ? readTextFile(folderPath(folder_, entry.text.path),
                                                         !entry.listed, &problem)
                                          : std::string();
            if (!entry.code) {
                fail(problem);
                return false;
            }
            scan_->state.nodes.at(id).content.codeHash = textHash(*entry.code);
        }
        versions_[id].push_back(*entry.code);
        return true;
    }

    void addVersion(const std::string& id, const std::string& text) {
        std::vector<std::string>& versions = versions_[id];
        // An identical text is kept once, so the same text in two files makes no copy.
        if (std::find(versions.begin(), versions.end(), text) == versions.end()) {
            versions.push_back(text);
        }
    }

    // Each text beyond the node's own not yet made a copy becomes a new sibling after the node,
    // named as a sync's conflict copy is.
    void addMergeCopies(const std::string& id) {
        // versions[0] is the node's own text. Each later version not yet copied becomes a copy:
        // with versions {A, B, C} and none made, copies for B and C are added and made becomes 2,
        // so a later fourth text yields only its own copy.
        const auto found = versions_.find(id);
        if (found == versions_.end()) {
            return;
        }
        std::vector<std::string>& versions = found->second;
        std::size_t& made = copiesMade_[id];
        if (versions.size() <= made + 1) {
            return;
        }
        const NodeState original = scan_->state.nodes.at(id);
        const FolderEntry& originalEntry = scan_->entries.at(id);
        std::vector<std::string>& children = scan_->state.children[original.parent];
        // The first copy goes right after the node and each further one after the previous copy,
        // keeping the versions' order. If the node is not among its parent's children, the copies
        // are appended.
        auto place = std::find(children.begin(), children.end(), id);
        place = place == children.end() ? children.end() : place + 1;
        while (made + 1 < versions.size()) {
            const std::string& text = versions[++made];
            std::string copyId = newNodeId();
            NodeState copy;
            copy.parent = original.parent;
            copy.content = original.content;
            copy.content.name = conflictName(original.content.name);
            copy.content.codeHash = textHash(text);
            FolderEntry entry;
            // A copy carries the original's text file details and remark with its code already in
            // hand, and it is not listed.
            entry.path = originalEntry.text.path;
            entry.text = originalEntry.text;
            entry.textExists = true;
            entry.remark = originalEntry.remark;
            entry.code = text;
            place = children.insert(place, copyId) + 1;
            scan_->state.nodes.emplace(copyId, std::move(copy));
            scan_->entries.emplace(copyId, std::move(entry));
            scan_->mergeCopies.emplace_back(copyId, id);
        }
        // The original is marked mustRewrite once it has copies.
        scan_->entries.at(id).mustRewrite = true;
    }

    bool addListed(const std::string& relative, const std::string& parentId,
                   const std::string& listingRelative, const ListingEntry& listed,
                   std::map<std::string, DirectoryItem>& items,
                   std::vector<std::string>& children) {
        // An id met earlier, in a folder below read during this same loop, is handled as a second
        // line.
        if (listedIn_.count(listed.id) != 0) {
            return takeListedAgain(relative, listed);  // read meanwhile, in a folder below
        }
        listedIn_.emplace(listed.id, listingRelative);
        const std::string path = joinPath(relative, listed.entry);
        const auto item = items.find(listed.entry);
        // A listed name that is missing, is neither file nor directory, or is already claimed
        // fails the whole scan.
        if (item == items.end() || item->second.regular == item->second.directory ||
            taken_.count(path) != 0) {
            fail(display(folderPath(folder_, listingRelative)) + " 列出的“" + listed.entry + "”" +
                 (item == items.end() ? "不在文件夹中" : "不是单独的文件或目录"));
            return false;
        }
        taken_.insert(path);
        FolderEntry entry;
        entry.path = path;
        entry.directory = item->second.directory;
        entry.listed = true;
        entry.listingPath = listingRelative;
        entry.remark = listed.remark;
        NodeState node;
        node.parent = parentId;
        node.expanded = listed.expanded;
        node.content.name = listed.name;
        node.content.kind = listed.kind;
        node.content.remarkHash = textHash(listed.remark);
        // The node is added to children and nodes only after its text was handled; on failure
        // nothing of it remains.
        if (!readText(listed.id, entry, node, false, items)) {
            return false;
        }
        children.push_back(listed.id);
        scan_->state.nodes.emplace(listed.id, std::move(node));
        const bool directory = entry.directory;
        scan_->entries.emplace(listed.id, std::move(entry));
        addMergeCopies(listed.id);
        // A listed directory must hold a listing of its own, hence true.
        if (directory) {
            std::map<std::string, DirectoryItem> below;
            if (!listDirectory(path, below)) {
                return false;
            }
            visit(path, listed.id, true, below);
        }
        return !failed();
    }

    void addUntracked(const std::string& relative, const std::string& parentId,
                      const std::string& name, bool directory, std::vector<std::string>& children,
                      const std::map<std::string, DirectoryItem>& items) {
        // A new node gets a fresh id each scan. Its name is the directory's name or the file's
        // stem, through text::fromUtf8.
        std::string id = newNodeId();
        const std::string path = joinPath(relative, name);
        taken_.insert(path);
        FolderEntry entry;
        entry.path = path;
        entry.directory = directory;
        NodeState node;
        node.parent = parentId;
        node.content.name = text::fromUtf8(directory ? name : stemOf(name));
        node.content.kind = kFolder;
        node.content.remarkHash = textHash("");
        // untracked is true, so the text is always read; a failure is already in the scan's error,
        // which visit's loop checks.
        if (!readText(id, entry, node, true, items)) {
            return;
        }
        if (!directory && entry.code) {
            const language::Declaration declaration = language::parseDeclaration(*entry.code, true);
            // A file's kind comes from the declaration found in its code, and is kProgramSet when
            // none is found; a directory stays kFolder.
            node.content.kind = declaration.found ? nodeKindOf(*declaration.kind) : kProgramSet;
        }
        children.push_back(id);
        scan_->untracked.push_back(path);
        scan_->state.nodes.emplace(id, std::move(node));
        scan_->entries.emplace(id, std::move(entry));
        addMergeCopies(id);
        if (directory) {
            std::map<std::string, DirectoryItem> below;
            // A failed listing below is already recorded by listDirectory.
            if (listDirectory(path, below)) {
                visit(path, id, false, below);
            }
        }
    }

    // Stats the node's text file and reads it when asked to, or when an untracked file is met.
    // `siblings`: the directory listing that holds a leaf, which tells whether its raw copy is
    // there without another look at the disk.
    bool readText(const std::string& id, FolderEntry& entry, NodeState& node, bool untracked,
                  const std::map<std::string, DirectoryItem>& siblings) {
        // A directory node's text is the kFolderCodeFile inside it, a leaf's its own file.
        const std::string textRelative =
            entry.directory ? joinPath(entry.path, kFolderCodeFile) : entry.path;
        const fs::path file = folderPath(folder_, textRelative);
        entry.text.path = textRelative;
        const FileStat stat = statFile(file);
        // A link, directory or other thing where the text file should be fails the scan; a missing
        // file is allowed.
        if (stat.exists && !stat.regular) {
            fail(refusalOf(file, stat.link        ? FileKind::Link
                                 : stat.directory ? FileKind::Directory
                                                  : FileKind::Other));
            return false;
        }
        entry.textExists = stat.regular;
        // Size, times and inode are recorded so that a later scan can compare them with those kept
        // in the base.
        if (entry.textExists) {
            entry.text.size = stat.size;
            entry.text.time = stat.time;
            entry.text.changeTime = stat.changeTime;
            entry.text.inode = stat.inode;
            // The siblings map lists the parent directory, not the node's own directory, so the
            // raw copy of a directory's code file is looked up on disk.
            if (entry.directory) {
                fs::path raw = file;
                raw += std::string(kRawSuffix);
                const FileKind rawKind = fileKindOf(raw);
                if (rawKind != FileKind::Missing && rawKind != FileKind::Regular) {
                    fail(refusalOf(raw, rawKind));
                    return false;
                }
                entry.hasRaw = rawKind == FileKind::Regular;
            } else {
                const std::string name = utf8Name(file);
                entry.hasRaw = siblings.count(name + std::string(kRawSuffix)) != 0;
            }
        }
        // Always and untracked files are read. Changed reads unless the base knows this id in its
        // tree and has the same file details for it; the base's hash is then reused. Never reads
        // nothing, leaving code and codeHash unset.
        bool read = reading_ == CodeReading::Always || untracked;
        if (!read && reading_ == CodeReading::Changed) {
            read = true;
            if (base_ != nullptr) {
                const auto known = base_->files.find(id);
                const NodeState* before = base_->tree.find(id);
                if (before != nullptr && known != base_->files.end() &&
                    known->second == entry.text) {
                    node.content.codeHash = before->content.codeHash;
                    read = false;
                }
            }
        }
        if (!read) {
            return true;
        }
        // A node with no text file has an empty code.
        if (!entry.textExists) {
            entry.code = std::string();
        } else {
            std::string problem;
            std::optional<TextVersions> texts = readTextVersions(file, untracked, &problem);
            if (!texts) {
                fail(problem);
                return false;
            }
            entry.code = std::move(texts->code);
            if (texts->other) {
                // The node's versions start with both sides of the merge, so the addMergeCopies
                // call after readText makes a copy for the other side.
                versions_[id] = {*entry.code, std::move(*texts->other)};
            }
        }
        node.content.codeHash = textHash(*entry.code);
        return true;
    }

    // The folder path is borrowed; the Scanner lives only within scanFolder's one expression.
    const fs::path& folder_;
    CodeReading reading_;
    const SyncBase* base_;
    FolderScan* scan_ = nullptr;
    // Id to the relative path of the listing that first named it.
    std::unordered_map<std::string, std::string> listedIn_;
    // Relative paths already claimed by a node or a second listing line.
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, std::vector<std::string>> versions_;
    // Per id, how many of its versions have become copies.
    std::unordered_map<std::string, std::size_t> copiesMade_;
};

}  // namespace

FolderScan scanFolder(const fs::path& folder, CodeReading reading, const SyncBase* base) {
    FolderScan scan;
    Scanner(folder, reading, base).scanRoot(scan);
    // On error only the tree and entries are emptied; the other fields keep what the walk had put
    // there.
    if (!scan.error.empty()) {
        scan.state = TreeState();
        scan.entries.clear();
    }
    return scan;
}

// The relative path goes through u8string, so its bytes are taken as UTF-8 whatever the platform;
// "" gives the folder itself.
fs::path folderPath(const fs::path& folder, std::string_view relative) {
    if (relative.empty()) {
        return folder;
    }
    return folder / fs::path(std::u8string(relative.begin(), relative.end()));
}

std::optional<TextVersions> readTextVersions(const fs::path& file, bool untracked,
                                             std::string* error) {
    const FileRead read = readRegularFile(file);
    if (!read.bytes) {
        if (error != nullptr) {
            *error = read.reason;
        }
        return std::nullopt;
    }
    std::string_view utf8 = *read.bytes;
    // Only an untracked file loses a leading UTF-8 byte order mark; an untracked file's raw copy
    // is also never consulted.
    if (untracked && utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    fs::path rawFile = file;
    rawFile += std::string(kRawSuffix);
    if (!untracked) {
        const FileKind rawKind = fileKindOf(rawFile);
        // A tracked file's raw copy may be missing or regular, but a link or anything else fails
        // the read.
        if (rawKind != FileKind::Missing && rawKind != FileKind::Regular) {
            if (error != nullptr) {
                *error = refusalOf(rawFile, rawKind);
            }
            return std::nullopt;
        }
        // The copy holds the exact bytes as long as the file still shows what they convert to;
        // once someone edited the file, the edit counts.
        if (rawKind == FileKind::Regular) {
            const FileRead raw = readRegularFile(rawFile);
            if (!raw.bytes) {
                if (error != nullptr) {
                    *error = raw.reason;
                }
                return std::nullopt;
            }
            if (toFileText(*raw.bytes) == utf8) {
                return TextVersions{*raw.bytes, std::nullopt};
            }
        }
    }
    // Markers are never taken for code: each side of the merge is a text of its own.
    if (std::optional<MergeSides> sides = splitMergeConflict(utf8)) {
        return TextVersions{storedForm(sides->ours), storedForm(sides->theirs)};
    }
    return TextVersions{storedForm(utf8), std::nullopt};
}

// Only the node's own side of a merge is kept; the other side is dropped.
std::optional<std::string> readTextFile(const fs::path& file, bool untracked, std::string* error) {
    std::optional<TextVersions> texts = readTextVersions(file, untracked, error);
    if (!texts) {
        return std::nullopt;
    }
    return std::move(texts->code);
}

}  // namespace codelark::sync
