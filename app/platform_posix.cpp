#include "app/platform.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace codelark::app {

bool runningAsSuperuser() {
#if defined(__unix__) || defined(__APPLE__)
    return geteuid() == 0;
#else
    return false;
#endif
}

std::filesystem::path executableDirectory() {
#if defined(__linux__)
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) {
        return self.parent_path();
    }
#endif
    return {};
}

}  // namespace codelark::app
