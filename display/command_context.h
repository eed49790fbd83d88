#pragma once
// The pieces that every command of the tree works with, passed together.

#include "display/node_display.h"
#include "library/code_library.h"
#include "library/status_bar.h"
#include "library/user_interface.h"

namespace codelark {

struct CommandContext {
    CodeLibrary& library;
    UserInterface& ui;
    StatusBar& status;
    display::NodeDisplay& display;

    TreeModel& tree() { return library.tree(); }
    RecordStore& store() { return library.store(); }
};

}  // namespace codelark
