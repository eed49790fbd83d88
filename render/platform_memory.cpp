#include "render/platform_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace codelark {

void adviseHugePagesFor([[maybe_unused]] char* start, [[maybe_unused]] std::size_t length) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kPage = 4096;
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (from + length) & ~(kPage - 1);
    if (end > first) {
        // The advice is for whole pages, so the address is rounded as a number and made a
        // pointer again; it is only a hint and never dereferenced.
        madvise(reinterpret_cast<void*>(first),  // NOLINT(performance-no-int-to-ptr)
                end - first, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace codelark
