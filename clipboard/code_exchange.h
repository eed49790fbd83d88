#pragma once
// Code through the clipboard: copying the text view out, pasting into it, and pasting a copied
// declaration as a new node whose name (and, on request, kind) is read from the text.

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

}  // namespace codelark::clipboard
