// The declaration reader takes any text; a name it reads never runs past the first line feed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "language/declaration_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto declaration = codelark::language::parseDeclaration(text, true);
    if (declaration.found) {
        if (declaration.name.find('\n') != std::string::npos || !declaration.kind) {
            std::abort();
        }
    }
    return 0;
}
