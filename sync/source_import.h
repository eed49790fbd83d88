#pragma once
// Bringing a folder of Easy Language text sources ("*.txt", "*.e.txt"; GB18030 or UTF-8; any
// line ends) into the library as a subtree: a folder node for the folder and for each
// subfolder with sources, one node per file, or with `split` one node per declaration, cut as
// batch paste cuts (the file then becomes a folder node that keeps the text before the first
// declaration as its own code, so that nothing of the file is lost).

#include <filesystem>
#include <functional>
#include <string>

#include "library/code_library.h"

namespace codelark::sync {

struct SourceImportResult {
    bool ok = false;
    std::string error;  // UTF-8, names the file
    int files = 0;
    int nodes = 0;
    int topItem = -1;  // ItemIndex of the new subtree's folder
};

/// Called after each file read and each node added: how far, out of how much.
using ImportProgress = std::function<void(int done, int total)>;

/// Adds the subtree as the last child of the item `parentItem` in one commit. Every file is read
/// before anything is added: an unreadable one stops the import with nothing added.
SourceImportResult importSources(CodeLibrary& library, const std::filesystem::path& directory,
                                 int parentItem, bool split,
                                 const ImportProgress& progress = nullptr);

/// A source file's text in the stored form: UTF-8 (without a byte-order mark) when it is valid
/// UTF-8, else GB18030 as it is; every line end becomes CR LF.
std::string sourceText(std::string_view bytes);

}  // namespace codelark::sync
