#pragma once
// A name longer than the record's name field holds is kept cut in the record (its label shows it
// whole until the next start): the user is told so once.

#include <string>
#include <string_view>

#include "display/command_context.h"

namespace codelark::editing {

/// Bytes the record's name field holds; 0 when the store gives no limit.
std::size_t nameFieldBytes(const RecordStore& store);

/// The status text saying that `cutNames` names were cut to the field's maximum; "" for none.
std::string nameCutNotice(const RecordStore& store, int cutNames);

/// Shows nameCutNotice() for one name in the status bar when `name` does not fit.
void tellWhenNameIsCut(CommandContext& ws, std::string_view name);

}  // namespace codelark::editing
