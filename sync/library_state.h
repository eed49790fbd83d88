#pragma once
// Reading the open library into a TreeState.

#include <cstdint>

#include "library/record_store.h"
#include "library/tree_model.h"
#include "sync/tree_state.h"

namespace codelark::sync {

/// The library's tree as shown in `tree`. Code and remark are read and hashed only for records
/// whose memos were written after `knownStamp` or that `known` does not hold; for the others
/// the hashes come from `known` (the state of the last sync), which keeps a sync after a few
/// edits from reading the whole library.
TreeState readLibraryState(RecordStore& store, const TreeModel& tree,
                           const TreeState* known = nullptr, std::int64_t knownStamp = 0);

}  // namespace codelark::sync
