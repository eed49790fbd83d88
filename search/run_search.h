#pragma once
// The forward search over the library's tree: from the item after the selection to the last item
// in display order, collapsed branches included, stopping at the first hit. No wrap-around.

#include <functional>

#include "regex/regex_matcher.h"
#include "search/candidate_source.h"
#include "search/find_options.h"

namespace codelark {
class RecordStore;
class TreeModel;
struct CommandContext;
}  // namespace codelark

namespace codelark::search {

/// Called by a long scan between items now and then (about every kBreathIntervalMs) with the
/// item it has come to and the number of items; the scan stops when it returns false.
using SearchBreath = std::function<bool(int item, int count)>;

/// What runSearch gives when its `breathe` stopped it.
inline constexpr int kSearchStopped = -2;

/// The ItemIndex of the first hit after the selected item (from item 0 when nothing is selected),
/// -1 when there is none, or kSearchStopped. The searched text of an item is its label, its
/// record's code, or both joined; the regular expression of wildcard and regex modes is prepared
/// once, on `matcher`. With `candidates`, only the nodes it names are tested (same result, less
/// to read).
int runSearch(const FindOptions& options, regex::RegexMatcher& matcher, TreeModel& tree,
              RecordStore& store, const SearchBreath& breathe = {},
              CandidateSource* candidates = nullptr);

/// How long a scan goes on between two calls of its `breathe`.
inline constexpr int kBreathIntervalMs = 50;

/// The search command of the find window and of "find next": on a hit, selects it and puts
/// "在第 N 条找到：<label>" into the status bar; otherwise says that nothing was found and
/// selects the top item. A pattern the engine rejects is not searched for: the status bar gives
/// the reason and the selection stays. A busy cursor shows while it scans, and the window keeps
/// answering; a long scan shows how far it has come in the status bar and stops at Esc, leaving the
/// selection where it was. Returns whether it found one.
bool findAndShow(CommandContext& ws, const FindOptions& options, regex::RegexMatcher& matcher,
                 CandidateSource* candidates = nullptr);

}  // namespace codelark::search
