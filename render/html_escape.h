#pragma once
// Escaping of source texts before they go into the page, so that code copied from anywhere
// is shown as written and never becomes markup.

#include <string>
#include <string_view>

namespace codelark {

/// Appends `text` with every "&", "<" and ">" byte written as "&amp;", "&lt;" and "&gt;".
/// Works on bytes: none of the three is ever part of a well-formed GB18030 character, and a
/// malformed one must not smuggle a "<" through.
void appendHtmlEscaped(std::string& out, std::string_view text);

/// The source box's form of a text: escaped as above, and every "“" and "”" (at a character
/// boundary) written as "&ldquo;" and "&rdquo;".
void appendSourceBoxText(std::string& out, std::string_view text);

/// appendHtmlEscaped into a new text.
std::string htmlEscaped(std::string_view text);

}  // namespace codelark
