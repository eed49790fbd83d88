#pragma once
// Reading a folder form: its listings, the files they name, and the files they do not name
// (which become new nodes), into a TreeState plus where each node's text lies.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sync/listing.h"
#include "sync/sync_base.h"
#include "sync/tree_state.h"

namespace codelark::sync {

/// Where a node stands in the folder.
struct FolderEntry {
    std::string path;  // the leaf's file or the folder node's directory, relative, UTF-8
    bool directory = false;
    bool listed = false;      // named by a listing (false: a file or directory found unnamed)
    std::string listingPath;  // the listing that names it
    std::string remark;       // GB18030, as listed
    FileStamp text;           // the text's file: the leaf itself or the directory's ".code.txt"
    bool textExists = false;
    bool hasRaw = false;              // a byte-exact copy lies beside the text's file
    std::optional<std::string> code;  // the stored form, when it was read
    /// The file holds what git's merge left (conflict markers): whatever the node keeps, the
    /// file is written anew.
    bool mustRewrite = false;
};

struct FolderScan {
    TreeState state;
    std::unordered_map<std::string, FolderEntry> entries;
    /// Every listing read, by the relative path of its directory ("" for the root): its bytes.
    std::unordered_map<std::string, std::string> listings;
    /// Untracked files and directories that became new nodes.
    std::vector<std::string> untracked;
    /// What git's merge of two changes left, made whole again: each new node that holds the
    /// other side's text of a node (its identifier, and the node's).
    std::vector<std::pair<std::string, std::string>> mergeCopies;
    /// Files that a listing names for a node another line of the listings names as well (a
    /// rename on both sides, merged): taken by that node, to be removed.
    std::vector<std::string> leftovers;
    /// The root's .gitattributes as it is, when there is one.
    std::optional<std::string> gitAttributes;
    /// Empty when the folder is well formed; else the problem (UTF-8, Chinese), naming the file.
    std::string error;
    bool exists = false;  // the folder is there and holds a listing or other files
};

enum class CodeReading {
    Never,    // only the structure; code hashes stay 0 (an import reads the texts later)
    Changed,  // texts whose file differs in size or time from the base are read and hashed
    Always,
};

/// Scans `folder`. With `base`, unchanged texts take their hashes from it.
FolderScan scanFolder(const std::filesystem::path& folder, CodeReading reading,
                      const SyncBase* base = nullptr);

/// The stored form of a node's text in the folder: the UTF-8 file, or its byte-exact copy
/// when the file still shows that copy's text. A file that is not UTF-8 is taken as GB18030
/// bytes, as they are. `untracked` files also lose a leading byte-order mark. Only a regular
/// file is read (a link, FIFO or device is refused with its name in `error`).
struct TextVersions {
    std::string code;
    /// The other side's text, when the file holds conflict markers (then `code` is this side's).
    std::optional<std::string> other;
};
std::optional<TextVersions> readTextVersions(const std::filesystem::path& file, bool untracked,
                                             std::string* error = nullptr);
/// The same, this side's text only.
std::optional<std::string> readTextFile(const std::filesystem::path& file, bool untracked,
                                        std::string* error = nullptr);

/// A relative "/" path of the folder form as a path below `folder`.
std::filesystem::path folderPath(const std::filesystem::path& folder, std::string_view relative);

}  // namespace codelark::sync
