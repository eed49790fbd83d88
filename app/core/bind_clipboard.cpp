#include "app/core/command_bindings.h"
#include "app/core/workbench.h"

namespace codelark::app {

// Copy and paste of code, batch paste and the clip area: their handlers go here.
void bindClipboardCommands(CommandTable& /*table*/, Workbench& /*bench*/) {}

}  // namespace codelark::app
