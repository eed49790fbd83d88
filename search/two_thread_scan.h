#pragma once
// A scan that reads the texts on the calling thread and tests them on a second one, so that
// reading the next texts from the store and matching the last ones overlap. Used where the test
// is expensive and nothing narrows the texts down (a regular expression without a literal).

#include <functional>
#include <string>
#include <string_view>

namespace codelark::search {

/// What firstHitOnTwoThreads gives when its `breathe` stopped it.
inline constexpr int kScanStopped = -2;

/// The first position from `first` to `last` (inclusive, in order) whose text passes `test`, -1,
/// or kScanStopped. `read` fills the text of a position and says whether it is to be tested at
/// all; it and `breathe` (now and then, with the position the reading has come to) run on the
/// calling thread, `test` on the other one, one text after the other in order. Reading stops
/// soon after a hit; everything stops, texts read ahead untested, once `breathe` returns false.
int firstHitOnTwoThreads(int first, int last, const std::function<bool(int, std::string&)>& read,
                         const std::function<bool(std::string_view)>& test,
                         const std::function<bool(int)>& breathe);

}  // namespace codelark::search
