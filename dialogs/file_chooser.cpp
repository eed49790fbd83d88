/*
 * Parses a "name|pattern|" file filter string into name and pattern pairs.
 */
#include "dialogs/file_chooser.h"

#include "text/gb_text.h"

namespace codelark::dialogs {

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter) {
    std::vector<std::string> pieces = text::split(filter, "|");
    if (!pieces.empty() && pieces.back().empty()) {
        pieces.pop_back();  // the closing "|"
    }
    std::vector<FileFilterEntry> entries;
    // Pieces are paired two at a time, so an odd last piece, a name without a pattern, is left
    // out.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        entries.push_back({pieces[i], pieces[i + 1]});
    }
    return entries;
}

}  // namespace codelark::dialogs
