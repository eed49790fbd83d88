#pragma once
// The pieces that every command of the tree works with, passed together.

#include "library/code_library.h"
#include "library/display_state.h"
#include "library/status_bar.h"
#include "library/user_interface.h"

namespace codelark {

struct CommandContext {
    CodeLibrary& library;
    UserInterface& ui;
    StatusBar& status;
    DisplayState& display;

    TreeModel& tree() { return library.tree(); }
    RecordStore& store() { return library.store(); }
};

}  // namespace codelark
