/*
 * Turns a key chord into the caption the menus print after an entry: a modifier prefix joined to
 * the key's name, or the digit with a key suffix when pressed alone.
 */
#include "app/commands/key_chord.h"

#include "text/gb_literal.h"

namespace codelark::app {

namespace {

std::string modifierCaption(KeyModifier modifier) {
    switch (modifier) {
        case KeyModifier::None:
            return {};
        case KeyModifier::Ctrl:
            return "Ctrl + ";
        case KeyModifier::Shift:
            return "Shift + ";
        case KeyModifier::Alt:
            return "Alt + ";
        case KeyModifier::CtrlShift:
            return "Ctrl + Shift + ";
    }
    // Reached only for a value outside the enum's listed members.
    return {};
}

bool isDigit(int virtualKey) {
    // Only the main keyboard's digits '0'..'9' count.
    return virtualKey >= vk::k0 && virtualKey <= vk::k0 + 9;
}

std::string keyName(int virtualKey) {
    switch (virtualKey) {
        case vk::kReturn:
            return "Enter";
        case vk::kDelete:
            return "Del";
        case vk::kLeft:
            return GB("←");
        case vk::kUp:
            return GB("↑");
        case vk::kRight:
            return GB("→");
        case vk::kDown:
            return GB("↓");
        default:
            break;
    }
    // Covers F1..F12. Example: 0x72 gives 0x72 - 0x70 + 1, which is "F3".
    if (virtualKey >= vk::kF1 && virtualKey < vk::kF1 + 12) {
        return "F" + std::to_string(virtualKey - vk::kF1 + 1);
    }
    // Letters and digits are their own ASCII codes, so the code read as a char is the name.
    return std::string(1, static_cast<char>(virtualKey));
}

}  // namespace

std::string keyCaption(const KeyChord& chord) {
    if (chord.modifier == KeyModifier::None && isDigit(chord.virtualKey)) {
        return keyName(chord.virtualKey) + GB(" 键");
    }
    return modifierCaption(chord.modifier) + keyName(chord.virtualKey);
}

}  // namespace codelark::app
