/*
 * Maps each per-kind command back to its node kind by its offset from the first id of its group,
 * and gives any command the stable name its declaration carries.
 */
#include "app/commands/command_id.h"

#include "app/commands/command_declaration.h"
#include "library/node_kind.h"

namespace codelark::app {

namespace {

// Example: ConvertToSubroutine minus ConvertToFolder is 2, so kind 2. An id before the group gives
// a negative offset, and one past the kinds gives an offset of at least kNodeKindCount; both yield
// -1.
int kindWithin(CommandId command, CommandId first) {
    const int offset = static_cast<int>(command) - static_cast<int>(first);
    return (offset >= 0 && offset < kNodeKindCount) ? offset : -1;
}

}  // namespace

int newNodeKindOf(CommandId command) {
    return kindWithin(command, CommandId::NewFolder);
}
int convertKindOf(CommandId command) {
    return kindWithin(command, CommandId::ConvertToFolder);
}
int pasteAsKindOf(CommandId command) {
    return kindWithin(command, CommandId::PasteAsFolder);
}

// None is answered here without a lookup; any other id that has no declaration reads "?".
const char* commandName(CommandId command) {
    if (command == CommandId::None) {
        return "None";
    }
    const CommandDeclaration* declaration = declarationOf(command);
    return declaration != nullptr ? declaration->name : "?";
}

}  // namespace codelark::app
