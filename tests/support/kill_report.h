#pragma once
// The child side of a kill test: one frame on file descriptor 3 (a kind byte, a 4-byte length,
// the payload), written whole before the call returns.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace codelark::testing {

inline void report(char kind, const std::string& payload = {}) {
    std::string frame(1, kind);
    const auto size = static_cast<std::uint32_t>(payload.size());
    frame.append(reinterpret_cast<const char*>(&size), sizeof size);
    frame += payload;
    const char* data = frame.data();
    std::size_t left = frame.size();
    while (left > 0) {
        const ssize_t written = ::write(3, data, left);
        if (written <= 0) {
            std::_Exit(3);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace codelark::testing
