#pragma once
// A scan that reads the texts on the calling thread and tests them on a second one, so that
// reading the next texts from the store and matching the last ones overlap. Used where the test
// is expensive and nothing narrows the texts down (a regular expression without a literal).

#include <functional>
#include <string>
#include <string_view>

namespace codelark::search {

/// The first position from `first` to `last` (inclusive, in order) whose text passes `test`, or
/// -1. `read` fills the text of a position and says whether it is to be tested at all; it and
/// `breathe` (now and then, between reads) run on the calling thread, `test` on the other one,
/// one text after the other in order. Reading stops soon after a hit.
int firstHitOnTwoThreads(int first, int last, const std::function<bool(int, std::string&)>& read,
                         const std::function<bool(std::string_view)>& test,
                         const std::function<void()>& breathe);

}  // namespace codelark::search
