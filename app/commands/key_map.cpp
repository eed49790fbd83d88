/*
 * Maps a key and the held modifiers to a command, both in the tree view and while a label is being
 * edited. The bindings are built once, on first use, from every declared command's keys in
 * declaration order. Lookup takes the first match, so when a chord is declared twice the earlier
 * declaration wins. Modifier states other than none, one modifier, or Ctrl with Shift match
 * nothing.
 */
#include "app/commands/key_map.h"

#include "app/commands/command_declaration.h"

namespace codelark::app {

namespace {

std::vector<KeyBinding> buildTreeBindings() {
    std::vector<KeyBinding> bindings;
    for (const CommandDeclaration& declaration : commandDeclarations().commands()) {
        // Only each command's first key is marked first; its later keys are alternatives.
        bool first = true;
        for (const KeyChord& chord : declaration.keys) {
            bindings.push_back({chord.modifier, chord.virtualKey, declaration.id, first});
            first = false;
        }
    }
    return bindings;
}

// The modifier a binding must have to match `state`: Ctrl with Shift is the one combination
// that bindings use.
std::optional<KeyModifier> bindingModifier(const ModifierState& state) {
    // Ctrl+Shift is checked here first, because exactModifier rejects every combination.
    if (state.ctrl && state.shift && !state.alt) {
        return KeyModifier::CtrlShift;
    }
    return exactModifier(state);
}

std::optional<CommandId> lookUp(const std::vector<KeyBinding>& bindings, int virtualKey,
                                const ModifierState& state) {
    const std::optional<KeyModifier> modifier = bindingModifier(state);
    // Example: with Ctrl+Alt held, no modifier fits and no command runs.
    if (!modifier) {
        return std::nullopt;
    }
    for (const KeyBinding& b : bindings) {
        if (b.modifier == *modifier && b.virtualKey == virtualKey) {
            return b.command;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyModifier> exactModifier(const ModifierState& state) {
    // Counts the held modifiers: 0 gives None, 1 names that modifier, and 2 or 3 give nothing.
    const int held = int{state.ctrl} + int{state.shift} + int{state.alt};
    if (held == 0) {
        return KeyModifier::None;
    }
    if (held > 1) {
        return std::nullopt;
    }
    return state.ctrl ? KeyModifier::Ctrl : state.shift ? KeyModifier::Shift : KeyModifier::Alt;
}

const std::vector<KeyBinding>& treeKeyBindings() {
    // Built at the first call and kept for the rest of the program.
    static const std::vector<KeyBinding> bindings = buildTreeBindings();
    return bindings;
}

std::optional<CommandId> treeKeyCommand(int virtualKey, const ModifierState& state) {
    return lookUp(treeKeyBindings(), virtualKey, state);
}

std::optional<CommandId> labelEditKeyCommand(int virtualKey, const ModifierState& state) {
    const std::optional<KeyModifier> modifier = bindingModifier(state);
    // Keys with no modifier stay with the edit box, so plain typing never runs a command.
    if (!modifier || *modifier == KeyModifier::None) {
        return std::nullopt;
    }
    // Undo and redo in the box take back typing, as in the text view.
    const bool textKey =
        (*modifier == KeyModifier::Ctrl &&
         (virtualKey == vk::kA + ('C' - 'A') || virtualKey == vk::kA + ('V' - 'A') ||
          virtualKey == vk::kA + ('Z' - 'A') || virtualKey == vk::kA + ('Y' - 'A'))) ||
        (*modifier == KeyModifier::CtrlShift && virtualKey == vk::kA + ('Z' - 'A')) ||
        (*modifier == KeyModifier::Shift && (virtualKey == vk::kLeft || virtualKey == vk::kRight));
    if (textKey) {
        return std::nullopt;
    }
    // The remaining keys go through the normal tree lookup with the original state.
    return treeKeyCommand(virtualKey, state);
}

}  // namespace codelark::app
