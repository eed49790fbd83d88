#include "app/core/command_bindings.h"
#include "app/core/workbench.h"

namespace codelark::app {

// The find window and find next: their handlers go here.
void bindSearchCommands(CommandTable& /*table*/, Workbench& /*bench*/) {}

}  // namespace codelark::app
