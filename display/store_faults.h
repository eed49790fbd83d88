#pragma once
// What the window does after a command or an event that may have written to the store, when a
// write failed (a full disk, a file that cannot be written) or was refused (a library opened
// read-only): the screen must never show what the store does not hold.

#include <string>
#include <string_view>

#include "display/command_context.h"

namespace codelark {

/// The message after a failed write (GB18030), followed by the system's reason.
std::string saveFailedMessage(const std::string& reason);
/// The status-bar text for a command refused by a read-only library (GB18030).
const std::string& readOnlyRefusalText();

/// The status-bar warning for a node whose code or remark no longer matches the checksum kept
/// for it (GB18030, one line).
std::string damagedTextWarning(std::string_view nodeName, bool codeDamaged, bool remarkDamaged);

/// When a write failed since the last call, shows the failure message; when one was refused,
/// the status-bar text. In both cases the tree is rebuilt from the store and the node of
/// `recordToShow` (the one selected when the first write went wrong; else the selected one, or
/// the item at its place) is selected and shown again as stored. False when nothing happened.
bool settleStoreFaults(CommandContext& ws, int recordToShow = 0);

}  // namespace codelark
