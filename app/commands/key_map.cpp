#include "app/commands/key_map.h"

#include "library/node_kind.h"

namespace codelark::app {

namespace {

std::vector<KeyBinding> buildTreeBindings() {
    using M = KeyModifier;
    std::vector<KeyBinding> b;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        b.push_back({M::None, vk::k0 + 1 + kind, newNodeCommand(kind)});
    }
    b.push_back({M::None, vk::kDelete, CommandId::DeleteNode});
    b.push_back({M::None, vk::kF3, CommandId::FindNext});
    b.push_back({M::None, vk::kF1, CommandId::About});
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        b.push_back({M::Ctrl, vk::k0 + 1 + kind, convertCommand(kind)});
    }
    b.push_back({M::Ctrl, vk::kA + ('C' - 'A'), CommandId::ClipCopy});
    b.push_back({M::Ctrl, vk::kA + ('V' - 'A'), CommandId::PasteCode});
    b.push_back({M::Ctrl, vk::kReturn, CommandId::GoToParent});
    b.push_back({M::Ctrl, vk::kUp, CommandId::GoToPreviousSibling});
    b.push_back({M::Ctrl, vk::kDown, CommandId::GoToNextSibling});
    b.push_back({M::Ctrl, vk::kA + ('B' - 'A'), CommandId::EditRemark});
    b.push_back({M::Ctrl, vk::kA + ('T' - 'A'), CommandId::AddToClipArea});
    b.push_back({M::Ctrl, vk::kA + ('F' - 'A'), CommandId::Find});
    b.push_back({M::Ctrl, vk::kA + ('Z' - 'A'), CommandId::Undo});
    b.push_back({M::Ctrl, vk::kA + ('Y' - 'A'), CommandId::Redo});
    b.push_back({M::Shift, vk::kUp, CommandId::MoveUp});
    b.push_back({M::Shift, vk::kDown, CommandId::MoveDown});
    b.push_back({M::Shift, vk::kLeft, CommandId::MoveLeft});
    b.push_back({M::Shift, vk::kRight, CommandId::MoveRight});
    b.push_back({M::Alt, vk::k0, CommandId::PasteAsNewAuto});
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        b.push_back({M::Alt, vk::k0 + 1 + kind, pasteAsCommand(kind)});
    }
    b.push_back({M::CtrlShift, vk::kA + ('V' - 'A'), CommandId::PasteAsNewNamed});
    b.push_back({M::Alt, vk::kUp, CommandId::GoToFirst});
    b.push_back({M::Alt, vk::kDown, CommandId::GoToLast});
    return b;
}

// The modifier a binding must have to match `state`: Ctrl with Shift is the one combination
// that bindings use.
std::optional<KeyModifier> bindingModifier(const ModifierState& state) {
    if (state.ctrl && state.shift && !state.alt) {
        return KeyModifier::CtrlShift;
    }
    return exactModifier(state);
}

std::optional<CommandId> lookUp(const std::vector<KeyBinding>& bindings, int virtualKey,
                                const ModifierState& state) {
    const std::optional<KeyModifier> modifier = bindingModifier(state);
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
    static const std::vector<KeyBinding> bindings = buildTreeBindings();
    return bindings;
}

std::optional<CommandId> treeKeyCommand(int virtualKey, const ModifierState& state) {
    // The one combination of modifiers that means something: redo, as editors know it.
    if (state.ctrl && state.shift && !state.alt && virtualKey == vk::kA + ('Z' - 'A')) {
        return CommandId::Redo;
    }
    return lookUp(treeKeyBindings(), virtualKey, state);
}

std::optional<CommandId> labelEditKeyCommand(int virtualKey, const ModifierState& state) {
    const std::optional<KeyModifier> modifier = bindingModifier(state);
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
    return treeKeyCommand(virtualKey, state);
}

}  // namespace codelark::app
