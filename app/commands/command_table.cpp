#include "app/commands/command_table.h"

namespace codelark::app {

namespace {

bool valid(CommandId command) {
    const int i = static_cast<int>(command);
    return i > 0 && i < kCommandCount;
}

}  // namespace

void CommandTable::bind(CommandId command, Handler handler) {
    if (valid(command)) {
        handlers_[static_cast<std::size_t>(command)] = std::move(handler);
    }
}

bool CommandTable::isBound(CommandId command) const {
    return valid(command) && static_cast<bool>(handlers_[static_cast<std::size_t>(command)]);
}

void CommandTable::wrap(CommandId command, Wrapper wrapper) {
    if (!isBound(command)) {
        return;
    }
    Handler& handler = handlers_[static_cast<std::size_t>(command)];
    handler = [inner = std::move(handler), wrapper = std::move(wrapper)] { wrapper(inner); };
}

bool CommandTable::run(CommandId command) const {
    if (!isBound(command)) {
        return false;
    }
    // A copy: the handler may rebind its own command while it runs.
    const Handler handler = handlers_[static_cast<std::size_t>(command)];
    handler();
    return true;
}

}  // namespace codelark::app
