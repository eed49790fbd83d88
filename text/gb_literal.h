#pragma once
// GB() turns a UTF-8 string literal of the source code into the program's GB18030 form,
// converting each literal once, on its first use.

#include <string>

#include "text/gb_text.h"

#define GB(utf8_literal)                                                               \
    ([]() -> const std::string& {                                                      \
        static const std::string converted = ::codelark::text::fromUtf8(utf8_literal); \
        return converted;                                                              \
    }())
