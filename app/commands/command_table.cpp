/*
 * Runs a command in one of two ways. A handler a test installed with bind replaces everything
 * else. Otherwise the declaration decides: a writing command in a read-only store only shows the
 * refusal message, and a command with an undo step runs while an UndoHistory::Step named after
 * that step is alive.
 */
#include "app/commands/command_table.h"

#include "display/store_faults.h"

namespace codelark::app {

namespace {

// Only ids strictly between None and Count index replaced_. Any other id is unbound, and bind
// ignores it.
bool valid(CommandId command) {
    const int i = static_cast<int>(command);
    return i > 0 && i < kCommandCount;
}

}  // namespace

bool CommandTable::isBound(CommandId command) const {
    if (!valid(command)) {
        return false;
    }
    if (replaced_[static_cast<std::size_t>(command)]) {
        return true;
    }
    const CommandDeclaration* declaration = declarationOf(command);
    return declaration != nullptr && static_cast<bool>(declaration->handler);
}

void CommandTable::bind(CommandId command, Handler handler) {
    if (valid(command)) {
        replaced_[static_cast<std::size_t>(command)] = std::move(handler);
    }
}

bool CommandTable::run(CommandId command, const CommandInput& input) {
    if (!isBound(command)) {
        return false;
    }
    if (replaced_[static_cast<std::size_t>(command)]) {
        // A copy: the handler may rebind its own command while it runs.
        const Handler handler = replaced_[static_cast<std::size_t>(command)];
        handler();
        return true;
    }
    const CommandDeclaration& declaration = *declarationOf(command);
    // The refusal still returns true: the command counts as run, but its handler never starts.
    if (declaration.writes && parts_.context.store().isReadOnly()) {
        parts_.context.status.showMessage(readOnlyRefusalText());
        return true;
    }
    if (declaration.undoStep.empty()) {
        declaration.handler(parts_, input);
        return true;
    }
    const editing::UndoHistory::Step recording(parts_.history, declaration.undoStep);
    declaration.handler(parts_, input);
    return true;
}

}  // namespace codelark::app
