#pragma once
// Replacement of regular-expression matches with ECMAScript's replacement patterns:
// "$$", "$&", "$`", "$'", "$1".."$99" and "$<name>".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codelark::regex {

/// The text with each match replaced. `spans` holds, per match, 2 * (groupCount + 1) byte offsets
/// into the text (npos for a group that took no part), matches in ascending order. Texts are
/// GB18030; `groupNames` are UTF-8.
std::string substituteMatches(std::string_view text, const std::vector<std::size_t>& spans,
                              int groupCount,
                              const std::vector<std::pair<std::string, int>>& groupNames,
                              std::string_view replacement);

}  // namespace codelark::regex
