#pragma once
// GB18030 texts to and from the widgets' QString.

#include <QString>
#include <string>
#include <string_view>

#include "text/gb_text.h"

namespace codelark::dialogs {

inline QString toQString(std::string_view gb) {
    return QString::fromStdU16String(text::toUtf16(gb));
}

inline std::string fromQString(const QString& s) {
    return text::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                               static_cast<std::size_t>(s.size())));
}

}  // namespace codelark::dialogs
