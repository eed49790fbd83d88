#pragma once
// The search settings: what is searched (names, code or both), how (plain text, wildcard or
// regular expression), the text to look for and four options. The find window edits them live;
// the settings file keeps them in section "查找" between runs.

#include <string>

namespace codelark {
class SettingsFile;
}

namespace codelark::search {

enum SearchTarget : int {
    kSearchNames = 0,         // the node's name (its tree label)
    kSearchCode = 1,          // the node's code
    kSearchNamesAndCode = 2,  // the name immediately followed by the code
};

enum SearchMode : int {
    kSearchPlain = 0,
    kSearchWildcard = 1,
    kSearchRegex = 2,
};

struct FindOptions {
    int target = kSearchNames;  // SearchTarget
    int mode = kSearchPlain;    // SearchMode
    std::string searchText;     // GB18030; may be empty
    bool caseSensitive = false;
    bool exactMatch = false;
    bool multiline = false;    // wildcard and regex modes only
    bool globalMatch = false;  // wildcard and regex modes only
};

/// Reads the seven keys. A target or mode outside 0..2, missing or not a number, reads as 0; a
/// boolean is true exactly when stored as "真".
FindOptions readFindOptions(const SettingsFile& settings);
/// Writes all seven keys, in the order of the fields, booleans as "真" or "假".
void writeFindOptions(SettingsFile& settings, const FindOptions& options);

}  // namespace codelark::search
