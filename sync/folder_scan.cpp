#include "sync/folder_scan.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <unordered_set>

#include "clipboard/declaration_parser.h"
#include "library/node_identity.h"
#include "library/node_kind.h"
#include "sync/entry_names.h"
#include "sync/file_stat.h"
#include "sync/text_form.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

std::string joinPath(std::string_view directory, std::string_view name) {
    return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

std::string utf8Name(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::optional<std::string> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// The stem a file name gives a new node: without ".e.txt", ".txt" or another last extension.
std::string stemOf(std::string_view name) {
    for (const std::string_view extension :
         {std::string_view(".e.txt"), std::string_view(".txt")}) {
        if (name.size() > extension.size() && name.ends_with(extension)) {
            return std::string(name.substr(0, name.size() - extension.size()));
        }
    }
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

struct DirectoryItem {
    bool directory = false;
    bool regular = false;
};

class Scanner final {
public:
    Scanner(const fs::path& folder, CodeReading reading, const SyncBase* base)
        : folder_(folder), reading_(reading), base_(base) {}

    void scanRoot(FolderScan& scan) {
        scan_ = &scan;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(folder_, ec);
        if (status.type() == fs::file_type::not_found) {
            return;
        }
        if (ec || status.type() != fs::file_type::directory) {
            fail(display(folder_) + " is not a readable directory");
            return;
        }
        std::map<std::string, DirectoryItem> items;
        if (!listDirectory("", items)) {
            return;
        }
        const bool anything = std::any_of(items.begin(), items.end(), [](const auto& item) {
            return !item.first.starts_with(".");
        });
        if (items.count(std::string(kListingFile)) == 0) {
            if (anything) {
                fail(display(folderPath(folder_, kListingFile)) +
                     " is missing: this is not a library folder (plain source files are brought "
                     "in with import-sources)");
            }
            return;
        }
        scan.exists = true;
        visit("", "", true, items);
    }

private:
    std::string display(const fs::path& path) const {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    void fail(std::string message) {
        if (scan_->error.empty()) {
            scan_->error = std::move(message);
        }
    }

    bool failed() const { return !scan_->error.empty(); }

    bool listDirectory(const std::string& relative, std::map<std::string, DirectoryItem>& items) {
        const fs::path directory = folderPath(folder_, relative);
        std::error_code ec;
        fs::directory_iterator it(directory, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::file_status status = it->symlink_status(ec);
            if (ec) {
                break;
            }
            const std::string name = utf8Name(it->path());
            if (status.type() == fs::file_type::symlink) {
                if (!name.starts_with(".")) {
                    fail(display(it->path()) +
                         " is a symbolic link: links are not followed, they could make a cycle");
                    return false;
                }
                continue;
            }
            DirectoryItem& item = items[name];
            item.directory = status.type() == fs::file_type::directory;
            item.regular = status.type() == fs::file_type::regular;
        }
        if (ec) {
            fail("cannot read the directory " + display(directory) + ": " + ec.message());
            return false;
        }
        return true;
    }

    void visit(const std::string& relative, const std::string& parentId, bool needsListing,
               std::map<std::string, DirectoryItem>& items) {
        std::vector<std::string>& children = scan_->state.children[parentId];
        std::vector<std::pair<std::string, bool>> handled;  // names taken by listed entries
        const bool hasListing = items.count(std::string(kListingFile)) != 0;
        const std::string listingRelative = joinPath(relative, kListingFile);
        const fs::path listingFile = folderPath(folder_, listingRelative);
        if (!hasListing && needsListing) {
            fail(display(listingFile) + " is missing");
            return;
        }
        if (hasListing) {
            const std::optional<std::string> bytes = readBytes(listingFile);
            if (!bytes) {
                fail("cannot read " + display(listingFile));
                return;
            }
            const ListingParse parsed = parseListing(*bytes);
            if (!parsed.error.empty()) {
                fail(display(listingFile) + ", line " + std::to_string(parsed.errorLine) + ": " +
                     parsed.error);
                return;
            }
            scan_->listings[relative] = *bytes;
            for (const ListingEntry& listed : parsed.entries) {
                if (!addListed(relative, parentId, listingRelative, listed, items, children)) {
                    return;
                }
            }
        }
        // What no listing names becomes new nodes, in name order.
        for (auto& [name, item] : items) {
            if (failed()) {
                return;
            }
            if (name.starts_with(".") || item.regular == item.directory ||
                taken_.count(joinPath(relative, name))) {
                continue;
            }
            if (item.regular && name.ends_with(kRawSuffix) &&
                items.count(name.substr(0, name.size() - kRawSuffix.size())) != 0) {
                continue;  // the raw copy of another file
            }
            addUntracked(relative, parentId, name, item.directory, children, items);
        }
    }

    bool addListed(const std::string& relative, const std::string& parentId,
                   const std::string& listingRelative, const ListingEntry& listed,
                   std::map<std::string, DirectoryItem>& items,
                   std::vector<std::string>& children) {
        const auto seen = listedIn_.find(listed.id);
        if (seen != listedIn_.end()) {
            fail(display(folderPath(folder_, listingRelative)) + ": the identifier " + listed.id +
                 " is listed twice (also in " + display(folderPath(folder_, seen->second)) + ")");
            return false;
        }
        listedIn_.emplace(listed.id, listingRelative);
        const std::string path = joinPath(relative, listed.entry);
        const auto item = items.find(listed.entry);
        if (item == items.end() || item->second.regular == item->second.directory ||
            taken_.count(path) != 0) {
            fail(
                display(folderPath(folder_, listingRelative)) + " names \"" + listed.entry +
                "\", which is " +
                (item == items.end() ? "not in the folder" : "not a file or directory of its own"));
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
        if (!readText(listed.id, entry, node, false, items)) {
            return false;
        }
        children.push_back(listed.id);
        scan_->state.nodes.emplace(listed.id, std::move(node));
        const bool directory = entry.directory;
        scan_->entries.emplace(listed.id, std::move(entry));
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
        if (!readText(id, entry, node, true, items)) {
            return;
        }
        if (!directory && entry.code) {
            const clipboard::Declaration declaration =
                clipboard::parseDeclaration(*entry.code, true);
            node.content.kind = declaration.found ? declaration.kind : kProgramSet;
        }
        children.push_back(id);
        scan_->untracked.push_back(path);
        scan_->state.nodes.emplace(id, std::move(node));
        scan_->entries.emplace(id, std::move(entry));
        if (directory) {
            std::map<std::string, DirectoryItem> below;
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
        const std::string textRelative =
            entry.directory ? joinPath(entry.path, kFolderCodeFile) : entry.path;
        const fs::path file = folderPath(folder_, textRelative);
        entry.text.path = textRelative;
        const FileStat stat = statFile(file);
        entry.textExists = stat.regular;
        if (entry.textExists) {
            entry.text.size = stat.size;
            entry.text.time = stat.time;
            entry.text.changeTime = stat.changeTime;
            entry.text.inode = stat.inode;
            if (entry.directory) {
                fs::path raw = file;
                raw += std::string(kRawSuffix);
                std::error_code ec;
                entry.hasRaw = fs::exists(raw, ec);
            } else {
                const std::string name = utf8Name(file);
                entry.hasRaw = siblings.count(name + std::string(kRawSuffix)) != 0;
            }
        }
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
        if (!entry.textExists) {
            entry.code = std::string();
        } else {
            std::string problem;
            entry.code = readTextFile(file, untracked, &problem);
            if (!entry.code) {
                fail(problem);
                return false;
            }
        }
        node.content.codeHash = textHash(*entry.code);
        return true;
    }

    const fs::path& folder_;
    CodeReading reading_;
    const SyncBase* base_;
    FolderScan* scan_ = nullptr;
    std::unordered_map<std::string, std::string> listedIn_;
    std::unordered_set<std::string> taken_;
};

}  // namespace

FolderScan scanFolder(const fs::path& folder, CodeReading reading, const SyncBase* base) {
    FolderScan scan;
    Scanner(folder, reading, base).scanRoot(scan);
    if (!scan.error.empty()) {
        scan.state = TreeState();
        scan.entries.clear();
    }
    return scan;
}

fs::path folderPath(const fs::path& folder, std::string_view relative) {
    if (relative.empty()) {
        return folder;
    }
    return folder / fs::path(std::u8string(relative.begin(), relative.end()));
}

std::optional<std::string> readTextFile(const fs::path& file, bool untracked, std::string* error) {
    const std::optional<std::string> bytes = readBytes(file);
    if (!bytes) {
        if (error != nullptr) {
            const std::u8string shown = file.u8string();
            *error = "cannot read " + std::string(shown.begin(), shown.end());
        }
        return std::nullopt;
    }
    std::string_view utf8 = *bytes;
    if (untracked && utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    fs::path rawFile = file;
    rawFile += std::string(kRawSuffix);
    std::error_code ec;
    if (!untracked && fs::exists(rawFile, ec)) {
        // The copy holds the exact bytes as long as the file still shows what they convert to;
        // once someone edited the file, the edit counts.
        std::optional<std::string> raw = readBytes(rawFile);
        if (raw && toFileText(*raw) == utf8) {
            return raw;
        }
    }
    if (std::optional<std::string> stored = fromFileText(utf8)) {
        return stored;
    }
    return std::string(utf8);
}

}  // namespace codelark::sync
