#pragma once
// The listing of a directory of the folder form: the file ".children" in every directory that
// stands for the root or a folder node, naming its children in order, one line each, so that
// git diffs and merges them line by line (the folder's .gitattributes merges listings by union:
// children added on two machines both stay).
//
//   # codelark 1: identifier, kind, expanded, file, name, remark
//   0190a3b4c5d6e7f8a9b0<TAB>命令<TAB>-<TAB>取窗口标题.e.txt<TAB>取窗口标题<TAB>备注\r\n第二行
//
// Kind is the kind's name ("父夹" ... "类型"; another number as a decimal), expanded is "+" or
// "-", file is the entry in this directory, name and remark are escaped fields (text_form.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codelark::sync {

inline constexpr std::string_view kListingFile = ".children";
/// A folder node's own code, in its directory.
inline constexpr std::string_view kFolderCodeFile = ".code.txt";
inline constexpr std::string_view kGitAttributesFile = ".gitattributes";

struct ListingEntry {
    std::string id;
    int kind = 0;
    bool expanded = false;
    std::string entry;   // UTF-8
    std::string name;    // GB18030
    std::string remark;  // GB18030

    bool operator==(const ListingEntry&) const = default;
};

std::string formatListingLine(const ListingEntry& entry);
std::string formatListing(const std::vector<ListingEntry>& entries);

struct ListingParse {
    std::vector<ListingEntry> entries;
    /// Empty when the listing is well formed; otherwise what is wrong, and on which line.
    std::string error;
    int errorLine = 0;
};

ListingParse parseListing(std::string_view bytes);

/// The .gitattributes written at the folder's root.
std::string gitAttributesText();

/// The folder's .gitattributes: `existing` (the user's own, when there is one) with the lines
/// of gitAttributesText() that it lacks added at its end; every line of its own stays.
std::string mergedGitAttributes(const std::optional<std::string>& existing);

}  // namespace codelark::sync
