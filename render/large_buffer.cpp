#include "render/large_buffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace codelark {

namespace {

constexpr std::size_t kHugeAdviceFrom = std::size_t{8} << 20;

}  // namespace

void reserveLarge(std::string& buffer, std::size_t bytes) {
    if (buffer.capacity() >= bytes) {
        return;
    }
    buffer.reserve(bytes);
#if defined(MADV_HUGEPAGE)
    if (bytes >= kHugeAdviceFrom) {
        // Only the unwritten room is advised, in whole pages; a refusal changes nothing.
        constexpr std::uintptr_t kPage = 4096;
        const auto from = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.size());
        const auto to = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.capacity());
        const std::uintptr_t start = (from + kPage - 1) & ~(kPage - 1);
        const std::uintptr_t end = to & ~(kPage - 1);
        if (end > start) {
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        }
    }
#endif
}

}  // namespace codelark
