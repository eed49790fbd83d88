#pragma once
// Writing a row of a declaration table.

#include <initializer_list>
#include <string>
#include <string_view>

namespace codelark {

inline constexpr std::string_view kRowOpen = "<tr bgcolor=#FFFFFF><td>";
// Two blanks: the IDE writes the program-set variable and DLL command rows so, and a page must
// not differ by a byte from the one earlier versions gave.
inline constexpr std::string_view kWideRowOpen = "<tr  bgcolor=#FFFFFF><td>";

/// Appends `open`, then the cells separated by "</td><td>", then "</td></tr>".
inline void appendRow(std::string& out, std::string_view open,
                      std::initializer_list<std::string_view> cells) {
    out.append(open);
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first) {
            out.append("</td><td>");
        }
        first = false;
        out.append(cell);
    }
    out.append("</td></tr>");
}

}  // namespace codelark
