#pragma once
// What the commands' handlers work with, borrowed from the run's owner: the four pieces of
// CommandContext and the few objects beyond them that some commands need. Handed to the command
// table once, at its construction; no handler reaches for anything else.

#include <filesystem>

#include "app/layout/window_controls.h"
#include "clipboard/clip_area.h"
#include "display/command_context.h"
#include "editing/undo_history.h"
#include "index/find_candidates.h"
#include "library/settings_file.h"
#include "regex/regex_matcher.h"
#include "search/find_options.h"
#include "search/find_window.h"

namespace codelark::dialogs {
class TextInputService;
}

namespace codelark::app {

struct CommandParts {
    CommandContext& context;
    WindowControls& window;
    editing::UndoHistory& history;
    clipboard::ClipArea& clipArea;
    SettingsFile& settings;
    search::FindOptions& findOptions;
    regex::RegexMatcher& searchMatcher;
    search::CandidateSource& findCandidates;
    /// The library's store file (the start-up copies and the sync's base lie beside it).
    std::filesystem::path storePath;
    /// The folder the program runs from ("&D.打开运行目录").
    std::filesystem::path programDirectory;
    /// The text input window and the find window, once the window side provides them (nullptr
    /// until then, and again once they are gone).
    dialogs::TextInputService* textInput = nullptr;
    search::FindWindow* findWindow = nullptr;
};

}  // namespace codelark::app
