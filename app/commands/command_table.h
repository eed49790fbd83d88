#pragma once
// Runs the declared commands over the commands' pieces: a command that writes the library is
// refused in a library opened read-only (before it starts, so that no question is asked and no
// item moves on screen for a change that cannot be stored), and a command with an undo step runs
// inside that step of the history. A command without a handler does nothing.

#include <array>
#include <functional>

#include "app/commands/command_declaration.h"
#include "app/commands/command_id.h"
#include "app/commands/command_parts.h"

namespace codelark::app {

class CommandTable final {
public:
    using Handler = std::function<void()>;

    explicit CommandTable(CommandParts& parts) : parts_(parts) {}

    /// Whether running the command does anything.
    bool isBound(CommandId command) const;
    /// Runs the command with what its input hands it; false when the command has no handler.
    bool run(CommandId command, const CommandInput& input = {});

    /// Replaces the whole of a command, refusal and undo step included (an empty handler puts
    /// the declared one back): for tests that record which command an input runs.
    void bind(CommandId command, Handler handler);

    /// The pieces the handlers work with; the window side fills in its late windows here.
    CommandParts& parts() { return parts_; }

private:
    CommandParts& parts_;
    std::array<Handler, kCommandCount> replaced_;
};

}  // namespace codelark::app
