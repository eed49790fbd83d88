#include "app/core/command_bindings.h"
#include "app/core/workbench.h"

namespace codelark::app {

// Creating, renaming, converting, deleting, moving and navigating nodes, and remarks: their
// handlers go here.
void bindEditingCommands(CommandTable& /*table*/, Workbench& /*bench*/) {}

}  // namespace codelark::app
