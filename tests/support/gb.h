#pragma once
// Test shorthand: u8-free UTF-8 literals to GB18030 and back.

#include <string>
#include <string_view>

#include "text/gb_text.h"

namespace codelark::testing {

inline std::string gb(std::string_view utf8) {
    return text::fromUtf8(utf8);
}
inline std::string utf8(std::string_view gb18030) {
    return text::toUtf8(gb18030);
}

}  // namespace codelark::testing
