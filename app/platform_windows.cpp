// The operating-system calls of the program on Windows. Built there in place of
// platform_posix.cpp; the portability check compiles it on every build host.
#include "app/platform.h"

#if defined(_WIN32)
#include <windows.h>

#include <string>

namespace codelark::app {

bool runningAsSuperuser() {
    // The web engine's sandbox refuses only a POSIX superuser; an administrator is no obstacle.
    return false;
}

std::filesystem::path executableDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);  // the name was cut: ask again with more room
    }
}

std::filesystem::path privateSocketDirectory() {
    // Local sockets are named pipes here, outside the file system.
    return {};
}

bool peerIsThisUser(std::intptr_t) {
    // The pipe's access list, made for this user alone, lets no other user's process connect.
    return true;
}

}  // namespace codelark::app
#endif
