#pragma once
// Two fixed tables of the language: the flow keywords that open, go on with and end blocks of
// statements, and the support libraries that ".支持库 " lines name.

#include <string>
#include <vector>

namespace codelark::language {

/// The 17 flow keywords in their matching order; a trailing blank is part of a keyword, which
/// keeps ".如果 " from matching the start of ".如果真 ".
std::vector<std::string> makeFlowKeywords();

/// The 88 support library entries, each "key=display name", in table order.
std::vector<std::string> makeLibraryTable();

}  // namespace codelark::language
