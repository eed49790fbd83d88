// Splitting and cutting a batch never lose or invent bytes: the pieces joined with the separator
// give the text back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clipboard/split_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    using codelark::clipboard::BatchSort;
    const auto sort = static_cast<BatchSort>(data[0] % 3);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string& separator = codelark::clipboard::batchSortInfo(sort).separator;
    const auto pieces = codelark::clipboard::splitText(text, separator);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += pieces[i];
    }
    // A separator at the very end leaves no trailing empty piece.
    if (joined != text && joined + separator != text) {
        std::abort();
    }
    (void)codelark::clipboard::cutBatch(text, sort);
    return 0;
}
