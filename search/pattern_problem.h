#pragma once
// Why the find window's pattern cannot find anything, in words for the user, while it is typed
// and when a search is asked for (a rejected pattern is not searched for).

#include <string>

#include "search/find_options.h"

namespace codelark::search {

/// The reason (GB18030) the engine rejects the pattern of wildcard and regex modes, such as
/// "缺少右括号"; "" when it takes it and in plain mode.
std::string patternProblem(const FindOptions& options);

}  // namespace codelark::search
