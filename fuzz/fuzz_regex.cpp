// Any pattern and text: the matcher never crashes or hangs, and its results stay in range.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "regex/regex_matcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Byte 1 picks the pattern's length, and the rest is the text; for example, size 10 and
    // data[1] = 20 give 20 % 9 = 2, so the pattern is bytes 2–3 and the text is bytes 4–9.
    const std::size_t patternLength = data[1] % (size - 1);
    const std::string_view pattern(reinterpret_cast<const char*>(data) + 2,
                                   std::min(patternLength, size - 2));
    const std::string_view text(pattern.data() + pattern.size(), size - 2 - pattern.size());
    codelark::regex::RegexMatcher matcher;
    // The low three bits of byte 0 choose the options.
    matcher.create(pattern, {.ignoreCase = (data[0] & 1) != 0,
                             .multiline = (data[0] & 2) != 0,
                             .global = (data[0] & 4) != 0});
    const int count = matcher.execute(text);
    // Without the global flag, at most one match may be counted.
    if (count < 0 || ((data[0] & 4) == 0 && count > 1)) {
        std::abort();
    }
    // Indexes up to count + 1 also probe past the last match.
    for (int i = 0; i <= count + 1; ++i) {
        (void)matcher.matchText(i);
        (void)matcher.subMatchText(i, 1);
    }
    (void)matcher.subMatchCount();
    (void)matcher.replace(text, "[$1$&$$]");
    return 0;
}
