#pragma once
// Writing the library into its folder form, touching only what differs: a text file is written
// when its node's text or place changed, a listing when a line of it changed, and the files of
// nodes that are gone are removed. The same library always gives the same bytes.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/record_store.h"
#include "library/tree_model.h"
#include "sync/folder_scan.h"
#include "sync/sync_base.h"
#include "sync/tree_state.h"

namespace codelark::sync {

struct ExportResult {
    bool ok = true;
    std::string error;  // the file that could not be written, and why
    int filesWritten = 0;
    int filesRemoved = 0;
    /// What library and folder now agree on, to be kept as the base of the next sync.
    SyncBase base;
    /// The directories of the folder form, relative ("" for the folder itself).
    std::vector<std::string> directories;
};

/// A node's texts as the folder gives them, for nodes whose record does not hold them yet.
struct NodeTexts {
    std::string code;
    std::string remark;
};

/// Bringing a folder in line in two steps, so that a caller can commit something in between:
/// stage() writes every new or changed file as a temporary file beside it (nothing in the
/// folder changes yet; a full disk shows here), place() renames them into place and removes
/// what is gone. The destructor throws away what was staged and not placed.
class FolderWrite final {
public:
    /// `library` is the state (with hashes) the folder is to show; `current` the folder as
    /// scanned just before (with its texts' hashes known). `texts` gives the texts of nodes
    /// whose record is not (yet) the one to read. Files that no listing named are left alone
    /// unless `removeUntracked` (a sync has taken them into the library). All are borrowed.
    FolderWrite(RecordStore& store, const TreeState& library, const std::filesystem::path& folder,
                const FolderScan& current, bool removeUntracked,
                const std::unordered_map<std::string, NodeTexts>* texts = nullptr);
    ~FolderWrite();
    FolderWrite(const FolderWrite&) = delete;
    FolderWrite& operator=(const FolderWrite&) = delete;

    /// False with result().error when a file could not be written; the folder is as it was.
    bool stage();
    /// False with result().error when a file could not be put in place.
    bool place();
    /// Throws away what was staged; the folder is as it was.
    void discard();
    ExportResult& result();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Brings `folder` in line with the library at once (stage, then place).
ExportResult writeFolder(RecordStore& store, const TreeState& library,
                         const std::filesystem::path& folder, const FolderScan& current,
                         bool removeUntracked);

}  // namespace codelark::sync
