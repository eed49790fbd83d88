#pragma once
// What git's merge leaves in a text file that both sides changed: blocks between conflict
// markers,
//
//   <<<<<<< HEAD            (seven or more "<", the same number on every marker of a block)
//   this side's lines
//   ||||||| base            (only with merge.conflictStyle diff3 or zdiff3: the base's lines)
//   =======
//   the other side's lines
//   >>>>>>> other
//
// told apart into the two whole texts, so that neither side's text is lost and no marker is
// ever taken for code.

#include <optional>
#include <string>
#include <string_view>

namespace codelark::sync {

struct MergeSides {
    std::string ours;    // the text with this side's lines in every block
    std::string theirs;  // the same with the other side's
};

/// The two sides of a text with at least one whole conflict block; nullopt when it has none
/// (a text whose markers do not form a whole block is not a merge's and stays as it is).
std::optional<MergeSides> splitMergeConflict(std::string_view text);

}  // namespace codelark::sync
