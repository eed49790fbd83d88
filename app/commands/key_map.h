#pragma once
// The keys of the tree view as data. Keys are virtual-key codes (digits and
// letters are their ASCII codes); digits mean the main keyboard's digit keys only. A binding
// matches only when the modifier state is exactly its own: none, Ctrl, Shift, Alt, or Ctrl with
// Shift for the few commands that have no single-modifier key left.

#include <optional>
#include <vector>

#include "app/commands/command_id.h"

namespace codelark::app {

namespace vk {
inline constexpr int kReturn = 0x0D;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kDelete = 0x2E;
inline constexpr int k0 = 0x30;  // '0'..'9' follow
inline constexpr int kA = 0x41;  // 'A'..'Z' follow
inline constexpr int kF1 = 0x70;
inline constexpr int kF3 = 0x72;
}  // namespace vk

enum class KeyModifier { None, Ctrl, Shift, Alt, CtrlShift };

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
};

const std::vector<KeyBinding>& treeKeyBindings();

/// The command a key runs in the tree view; nothing when no binding matches. Ctrl+Shift+Z, the
/// only combination of modifiers that runs anything, redoes like Ctrl+Y.
std::optional<CommandId> treeKeyCommand(int virtualKey, const ModifierState& state);

/// The command a key runs while a tree label is being edited: the bound keys with a modifier,
/// except those that edit the label's own text (Ctrl+C and Ctrl+V copy and paste in the box,
/// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z take typing back, Shift+Left and Shift+Right select in it).
std::optional<CommandId> labelEditKeyCommand(int virtualKey, const ModifierState& state);

}  // namespace codelark::app
