#pragma once
// The keys of the tree view, as the commands' declarations give them. A binding matches only when
// the modifier state is exactly its own: none, Ctrl, Shift, Alt, or Ctrl with Shift for the few
// commands that have no single-modifier key left.

#include <optional>
#include <vector>

#include "app/commands/command_id.h"
#include "app/commands/key_chord.h"

namespace codelark::app {

/// The modifier keys held with a key. Any other key state (Windows key, ...) is not tracked.
struct ModifierState {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

/// None, Ctrl, Shift or Alt when exactly that state is held; nothing for combinations (the
/// key map looks up Ctrl with Shift on its own).
std::optional<KeyModifier> exactModifier(const ModifierState& state);

struct KeyBinding {
    KeyModifier modifier = KeyModifier::None;
    int virtualKey = 0;
    CommandId command = CommandId::None;
    /// The command's first key; a further one is another way to the same command (Ctrl+Shift+Z
    /// redoes like Ctrl+Y).
    bool first = true;
};

/// Every key of every declared command, in the order of the declarations.
const std::vector<KeyBinding>& treeKeyBindings();

/// The command a key runs in the tree view; nothing when no binding matches.
std::optional<CommandId> treeKeyCommand(int virtualKey, const ModifierState& state);

/// The command a key runs while a tree label is being edited: the bound keys with a modifier,
/// except those that edit the label's own text (Ctrl+C and Ctrl+V copy and paste in the box,
/// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z take typing back, Shift+Left and Shift+Right select in it).
std::optional<CommandId> labelEditKeyCommand(int virtualKey, const ModifierState& state);

}  // namespace codelark::app
