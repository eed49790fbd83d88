#pragma once
// A key with its modifiers, as the tree view reports it and as the menus name it. Keys are
// virtual-key codes (digits and letters are their ASCII codes); digits mean the main keyboard's
// digit keys only.

#include <string>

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
inline constexpr int kF4 = 0x73;

/// The key of a letter 'A'..'Z' or a digit '0'..'9'.
constexpr int key(char letterOrDigit) {
    return letterOrDigit;
}
}  // namespace vk

enum class KeyModifier { None, Ctrl, Shift, Alt, CtrlShift };

struct KeyChord {
    KeyModifier modifier = KeyModifier::None;
    int virtualKey = 0;
    bool operator==(const KeyChord&) const = default;
};

/// The key as the menus write it after a caption (GB18030): "Ctrl + Shift + V", "Alt + ↑", "Del",
/// "F3", and "1 键" for a digit alone.
std::string keyCaption(const KeyChord& chord);

}  // namespace codelark::app
