#include "render/large_buffer.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace codelark {

namespace {

constexpr std::size_t kHugeAdviceFrom = std::size_t{8} << 20;
constexpr std::size_t kKeptSpareRoom = std::size_t{32} << 20;

void adviseHugePages([[maybe_unused]] std::string& buffer) {
#if defined(MADV_HUGEPAGE)
    // Only whole pages of the unwritten room are advised; a refusal changes nothing.
    constexpr std::uintptr_t kPage = 4096;
    const auto from = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.size());
    const auto to = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.capacity());
    const std::uintptr_t start = (from + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = to & ~(kPage - 1);
    if (end > start) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace

void ensureRoom(std::string& buffer, std::size_t bytes) {
    if (buffer.capacity() >= bytes) {
        return;
    }
    const std::size_t room = std::max(bytes, 2 * buffer.capacity());
    if (room < kHugeAdviceFrom) {
        buffer.reserve(room);
        return;
    }
    // Advised before the old contents are copied in, so that the copy lands in huge pages too.
    std::string grown;
    grown.reserve(room);
    adviseHugePages(grown);
    grown.append(buffer);
    buffer.swap(grown);
}

void resetWithRoom(std::string& buffer, std::size_t bytes) {
    buffer.clear();
    if (buffer.capacity() > kKeptSpareRoom && buffer.capacity() / 4 > bytes) {
        std::string().swap(buffer);
    }
    if (buffer.capacity() >= bytes) {
        return;
    }
    buffer.reserve(bytes);
    if (bytes >= kHugeAdviceFrom) {
        adviseHugePages(buffer);
    }
}

}  // namespace codelark
