/*
 * Gives string buffers room, growing them at least twofold or emptying them, and passes spare room
 * of 8 MiB or more to adviseHugePagesFor; both entry points share the thresholds below.
 */
#include "render/large_buffer.h"

#include <algorithm>

#include "render/platform_memory.h"

namespace codelark {

namespace {

constexpr std::size_t kHugeAdviceFrom = std::size_t{8} << 20;
constexpr std::size_t kKeptSpareRoom = std::size_t{32} << 20;

void adviseHugePages(std::string& buffer) {
    adviseHugePagesFor(buffer.data() + buffer.size(), buffer.capacity() - buffer.size());
}

}  // namespace

void ensureRoom(std::string& buffer, std::size_t bytes) {
    if (buffer.capacity() >= bytes) {
        return;
    }
    // Example: capacity 6 MiB and bytes 7 MiB give room of 12 MiB, which takes the huge-page path.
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
    // Example: capacity 64 MiB and bytes 10 MiB give 16 > 10, so the old room is freed before
    // reserving.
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
