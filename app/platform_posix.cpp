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

}  // namespace codelark::app
