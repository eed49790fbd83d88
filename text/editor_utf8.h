#pragma once
// The text view's editing component holds UTF-8, the program keeps GB18030. These conversions
// lose nothing on the way there and back: a byte that is not part of a valid GB18030 character
// (a damaged record, half a character cut off by an old tool) comes back as the same byte.
//
// Such a byte goes into the UTF-8 text as that byte alone where it can never start a valid UTF-8
// sequence (the component shows it as a boxed hex value), and otherwise as the three-byte form of
// the lone surrogate U+DC00 + byte, which no valid text ever holds. Everything else is plain
// UTF-8, so the component's own typing, pasting and searching work on it unchanged.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace codelark::text {

/// GB18030 (any bytes) to the editor's UTF-8.
std::string toEditorUtf8(std::string_view gb);

/// The same text handed on in pieces of about `pieceBytes` (at least that much, except the last;
/// each ends between characters), without ever holding the whole converted text.
void toEditorUtf8Pieces(std::string_view gb, std::size_t pieceBytes,
                        const std::function<void(std::string_view)>& piece);

/// The size toEditorUtf8 gives a text of ASCII and two-byte characters (most texts); only an
/// estimate for others. Cheap: it only counts bytes.
std::size_t editorUtf8SizeHint(std::string_view gb);

/// The editor's UTF-8 back to GB18030: the exact inverse of toEditorUtf8. Bytes that are neither
/// valid UTF-8 nor one of its byte forms are kept as they are.
std::string fromEditorUtf8(std::string_view utf8);

/// The number of editor UTF-8 bytes that the first `gbBytes` bytes of `gb` become (clamped to
/// the text; a cut inside a character counts the whole character).
std::size_t editorUtf8Length(std::string_view gb, std::size_t gbBytes);

}  // namespace codelark::text
