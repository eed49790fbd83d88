/*
 * Formats now as local time through localtime and strftime into a small buffer, returning "0" when
 * either fails.
 */
#include "library/time_stamp.h"

#include <ctime>

namespace codelark {

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    char buffer[32] = {};
    const std::tm* local = std::localtime(&now);
    if (local == nullptr || std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", local) == 0) {
        return "0";
    }
    return buffer;
}

}  // namespace codelark
