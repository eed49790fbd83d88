#pragma once
// The file dialogs the text input window opens, behind an interface so that tests can answer
// them. Titles and filters are GB18030; a filter is in the "name|pattern|name|pattern|" form.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codelark::dialogs {

class FileChooser {
public:
    virtual ~FileChooser() = default;

    /// One file to read; nullopt when the user cancels.
    virtual std::optional<std::filesystem::path> chooseOpenFile(std::string_view title,
                                                                std::string_view filter,
                                                                std::string_view defaultSuffix) = 0;
    /// Any number of files, in the order the dialog gives them; empty when the user cancels.
    virtual std::vector<std::filesystem::path> chooseOpenFiles(std::string_view title,
                                                               std::string_view filter) = 0;
    /// A file to write; nullopt when the user cancels.
    virtual std::optional<std::filesystem::path> chooseSaveFile(std::string_view title,
                                                                std::string_view filter,
                                                                std::string_view defaultSuffix) = 0;
};

struct FileFilterEntry {
    std::string name;     // as stored, line breaks included
    std::string pattern;  // e.g. "*.txt"

    bool operator==(const FileFilterEntry&) const = default;
};

/// The entries of a "name|pattern|name|pattern|" filter. A trailing name without a pattern is
/// dropped.
std::vector<FileFilterEntry> parseFileFilter(std::string_view filter);

}  // namespace codelark::dialogs
