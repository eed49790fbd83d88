#include "render/declaration_fields.h"

#include "render/gb_scan.h"
#include "text/gb_text.h"

namespace codelark {

std::string_view declarationRest(std::string_view line, std::size_t prefixLength) {
    // The prefix's final blank stays: the first field begins with it in the IDE's layout, and a
    // page must not differ by a byte from the one earlier versions gave (the golden pages).
    const std::size_t from = prefixLength - 1;
    if (from >= line.size()) {
        return {};
    }
    return text::truncateBytes(line.substr(from), kMaxDeclarationBytes);
}

void splitDeclarationFields(std::string_view rest, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = findAsciiChar(rest, ',', start);
        if (comma == text::npos) {
            break;
        }
        fields.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < rest.size() || fields.empty()) {
        fields.push_back(rest.substr(start));
    }
}

std::string_view quotedValue(std::string_view field) {
    if (field.size() <= 3) {
        return {};
    }
    return field.substr(2, field.size() - 3);
}

bool hasFlagWord(std::string_view field, std::string_view word) {
    return text::contains(field, word);
}

}  // namespace codelark
