#pragma once
// Batch paste: one new node per declaration of a chosen sort in the clipboard's text, all under
// the insertion parent and in one commit.

#include "clipboard/split_text.h"
#include "display/command_context.h"

namespace codelark::clipboard {

/// Cuts the clipboard's text at each declaration of `sort`, adds the pieces as nodes of the
/// sort's kind as the last children of the insertion parent, expands it and reports
/// "批量添加" + keyword + "完毕。" (also when nothing was added). Selection and text view stay.
/// Returns the number of nodes added.
int batchPaste(CommandContext& ws, BatchSort sort);

}  // namespace codelark::clipboard
