#pragma once
// The local date and time in a form that sorts and fits a file name.

#include <string>

namespace codelark {

/// Now, as "20261214-181800" in local time; "0" when the clock cannot be read. Names the files
/// kept aside (".unreadable-", ".before-restore-", ".before-import-" and the like).
std::string timeStamp();

}  // namespace codelark
