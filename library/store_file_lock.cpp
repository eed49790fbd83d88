/*
 * A lock that is taken is released again by the probe's destructor.
 */
#include "library/store_file_lock.h"

namespace codelark {

bool storeFileInUse(const std::filesystem::path& file) {
    StoreFileLock probe;
    return probe.acquire(file) == StoreFileLock::Result::InUse;
}

}  // namespace codelark
