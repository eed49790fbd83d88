#pragma once
// Small helpers shared by the renderer's tests.

#include <string>
#include <string_view>
#include <vector>

#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "tests/support/gb.h"

namespace codelark::testing {

/// Lines written in UTF-8 joined with CR LF and converted to GB18030.
inline std::string source(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (const std::string_view line : lines) {
        if (!out.empty()) {
            out += "\r\n";
        }
        out += gb(line);
    }
    return out;
}

/// The page of `gbSource` as the main window shows it, but without the source box.
inline std::string pageOf(const std::string& gbSource, bool declarationsOnly = false) {
    IdeRenderer renderer;
    renderer.loadSource(gbSource, RenderOptions{declarationsOnly});
    std::vector<OutlineEntry> outline;
    return renderer.renderPage({.credit = false, .sourceBox = false});
}

/// The rows of the code table built from statement lines that follow a bare subroutine line.
inline std::string codeRowsOf(std::initializer_list<std::string_view> statements) {
    std::string text = gb(".子程序 测试");
    for (const std::string_view line : statements) {
        text += "\r\n" + gb(line);
    }
    const std::string page = pageOf(text);
    const std::string& head = html::codeTableHead();
    const std::size_t start = page.find(head);
    if (start == std::string::npos || page.size() < 8) {
        return "no code table: " + utf8(page);
    }
    const std::size_t from = start + head.size();
    return utf8(page.substr(from, page.size() - 8 - from));  // without the closing "</table>"
}

inline bool isFatal(const std::string& page) {
    return page.rfind(html::fatalBlock(), 0) == 0;
}

}  // namespace codelark::testing
