#pragma once
// Maps each command id to its handler. A command without a handler does nothing.

#include <array>
#include <functional>

#include "app/commands/command_id.h"

namespace codelark::app {

class CommandTable final {
public:
    using Handler = std::function<void()>;
    /// Runs around a handler: gets the handler and calls it (or not) itself.
    using Wrapper = std::function<void(const Handler& inner)>;

    /// Replaces the command's handler (an empty handler unbinds it).
    void bind(CommandId command, Handler handler);
    bool isBound(CommandId command) const;
    /// Puts `wrapper` around the command's handler; nothing when the command has none.
    void wrap(CommandId command, Wrapper wrapper);
    /// Runs the handler; false when the command has none.
    bool run(CommandId command) const;

private:
    std::array<Handler, kCommandCount> handlers_;
};

}  // namespace codelark::app
