#pragma once
// The commands of the clip area: adding the selected node (or a folder's descendants), copying
// the selected entries' code to the clipboard, removing, clearing and selecting entries.

#include "clipboard/clip_area.h"
#include "display/command_context.h"

namespace codelark::clipboard {

/// Adds the selected node; for a folder with children (the root included) asks whether to add
/// all its descendants (Yes), the folder alone (No) or nothing (Cancel). Shows the clip tab.
void addToClipArea(CommandContext& ws, ClipArea& clips);
/// The double click: adds the selected node unless it is a folder with children.
void addNodeToClipArea(CommandContext& ws, ClipArea& clips);

/// Puts the selected entries' code, joined by empty lines, on the clipboard and reports "已复制。".
/// An entry of the root or of a node deleted in this run adds no code. With no entry selected it
/// copies the shown node's code as the text view holds it, and says whose. The user's clipboard
/// is never replaced by an empty text: when there is nothing to copy, the status bar says so and
/// the clipboard keeps what it held.
void copyClipArea(CommandContext& ws, const ClipArea& clips);
/// The code that copying an entry contributes.
std::string clipEntryCode(RecordStore& store, const ClipEntry& entry);

void removeClipEntries(ClipArea& clips);
/// Removes every entry after the user confirmed.
void clearClipArea(MessageBoxes& ui, ClipArea& clips);
void selectClipEntries(ClipArea& clips, ClipSelection mode);

}  // namespace codelark::clipboard
