#pragma once
// The two fixed tables the renderer fills when it is built: the flow keywords that colour flow
// lines blue, and the support libraries that ".支持库 " lines are looked up in.

#include <string>
#include <vector>

namespace codelark {

/// The 17 flow keywords in their matching order; a trailing blank is part of a keyword, which
/// keeps ".如果 " from matching the start of ".如果真 ".
std::vector<std::string> makeFlowKeywords();

/// The 88 support library entries, each "key=display name", in table order.
std::vector<std::string> makeLibraryTable();

}  // namespace codelark
