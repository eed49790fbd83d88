#pragma once
// Opening a library for the subcommands that only read it (tree, check, search): one place that
// says, in the same words for each, why a folder's library cannot be read.

#include <filesystem>
#include <optional>
#include <string>

#include "library/code_library.h"
#include "library/record_store.h"
#include "library/tree_model.h"

namespace codelark::cli {

struct ReadLibrary {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
};

/// A path as UTF-8, for messages.
std::string pathUtf8(const std::filesystem::path& path);

/// Opens the library kept in `dir` read-only. Returns why it cannot be read (a message without
/// the command's name), or nullopt when it is open. With `memoLostNote`, a library whose ".edt"
/// file is missing or another library's still opens, its codes and remarks empty, and the note
/// says so.
std::optional<std::string> openLibraryToRead(const std::filesystem::path& dir, ReadLibrary& lib,
                                             std::string* memoLostNote = nullptr);

}  // namespace codelark::cli
