#pragma once
// Reviewed expected pages in tests/data/render: UTF-8 with a line break after each "</tr>",
// "</table>" and "<br />" for reading; those breaks (LF without CR) are not part of the page.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace codelark::testing {

inline std::string renderDataPath(const std::string& name) {
    const char* dir = std::getenv("CODELARK_SOURCE_DIR");
    return dir ? std::string(dir) + "/tests/data/render/" + name
               : std::string(CODELARK_RENDER_TEST_DATA) + "/" + name;
}

inline std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string withReadingBreaks(const std::string& page) {
    std::string out;
    for (std::size_t i = 0; i < page.size(); ++i) {
        out += page[i];
        for (const std::string_view end : {"</tr>", "</table>", "<br />"}) {
            if (i + 1 >= end.size() && page.compare(i + 1 - end.size(), end.size(), end) == 0) {
                out += '\n';
            }
        }
    }
    return out;
}

inline std::string withoutReadingBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' || (i > 0 && text[i - 1] == '\r')) {
            out += text[i];
        }
    }
    return out;
}

}  // namespace codelark::testing
