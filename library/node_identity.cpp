#include "library/node_identity.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace codelark {

std::string newNodeId() {
    thread_local std::mt19937_64 random{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    thread_local std::uint64_t lastMillis = 0;
    std::uint64_t millis =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    // Many nodes are made within one millisecond (an import, a batch paste): the time part
    // still grows, so that their order of creation stays visible in their identifiers.
    if (millis <= lastMillis) {
        millis = lastMillis + 1;
    }
    lastMillis = millis;
    char buffer[kNodeIdLength + 1];
    std::snprintf(buffer, sizeof buffer, "%012llx%08llx",
                  static_cast<unsigned long long>(millis & 0xFFFFFFFFFFFFULL),
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFULL));
    return std::string(buffer, kNodeIdLength);
}

bool isNodeId(std::string_view id) {
    if (id.size() != kNodeIdLength) {
        return false;
    }
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace codelark
