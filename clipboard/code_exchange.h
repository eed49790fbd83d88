#pragma once
// Code through the clipboard: copying the text view out, pasting into it, and pasting a copied
// declaration as a new node whose name (and, on request, kind) is read from the text; or any
// text as a new node that the user names straight away.

#include <cstddef>
#include <string>
#include <string_view>

#include "display/command_context.h"

namespace codelark::clipboard {

/// Detect the kind from the declaration keyword.
inline constexpr int kDetectKind = -1;

/// Puts the text view's text on the clipboard.
void copyCode(CommandContext& ws);
/// Replaces the text view's text by the clipboard's text.
void pasteCode(CommandContext& ws);
/// Adds the clipboard's text as a new node of `kind` (0..7, or kDetectKind) under the insertion
/// parent and selects it; reports an empty clipboard or a text without a declaration in the
/// status bar instead. Returns whether a node was added.
bool pasteAsNewNode(CommandContext& ws, int kind);

/// Adds the clipboard's text, whatever it holds, as a new node under the insertion parent,
/// selects it and opens its name for editing. A text with a declaration gives its kind and name
/// as the automatic paste does; any other text becomes a 代码 node named by its first non-blank
/// line, cut to what the name field holds. Reports an empty clipboard in the status bar instead.
/// Returns the new item's ItemIndex, -1 when nothing was added.
int pasteAsNamedNode(CommandContext& ws);

/// The name a text without a declaration gives its node: its first line that holds more than
/// blanks and tabs, without them at either end, cut at a character boundary to `maxBytes`
/// (0: no limit); "" when every line is blank.
std::string nameFromFirstLine(std::string_view text, std::size_t maxBytes);

}  // namespace codelark::clipboard
