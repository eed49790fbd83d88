#pragma once
// The objects that live for the whole run and the command router of the main window. The window
// creates one AppSession, drives the start steps and the closing sequence through it, and runs
// every command, whatever input asks for it, through its runCommand.

#include <functional>
#include <memory>
#include <string>

#include "app/commands/command_parts.h"
#include "app/commands/command_table.h"
#include "app/layout/window_controls.h"
#include "app/startup/library_preload.h"
#include "app/startup/program_paths.h"
#include "clipboard/clip_area.h"
#include "display/command_context.h"
#include "display/node_display.h"
#include "editing/undo_history.h"
#include "index/find_candidates.h"
#include "index/search_index.h"
#include "library/code_library.h"
#include "library/record_store.h"
#include "library/settings_file.h"
#include "library/status_bar.h"
#include "library/tree_model.h"
#include "regex/regex_matcher.h"
#include "render/ide_renderer.h"
#include "search/find_options.h"
#include "search/find_window.h"

namespace codelark::dialogs {
class TextInputService;
}

namespace codelark::app {

class AppSession final {
public:
    /// `preloaded`: the library already opened by openLibraryForStart (its warning not yet
    /// shown); without it the session opens the library itself in openLibraryAtStart().
    AppSession(const ProgramPaths& paths, UserInterface& ui, WindowControls& window,
               std::unique_ptr<OpenedLibrary> preloaded = nullptr);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // --- Start, in this order (the window restores its layout after them) ---------------------
    /// Opens or creates the library, copying a store that opens onto the start-up copies
    /// (warning on failure; a damaged store's warning offers to put the copies back); with a
    /// preloaded library only its warning is left to show.
    void openLibraryAtStart();
    /// Makes the saved tab current and selects the saved tree item.
    void restoreSelection();
    /// Fills the search options from the settings file.
    void readSearchOptions();

    // --- Running --------------------------------------------------------------------------------
    /// Renders the text view into the page file. False when the file was not written. A long
    /// text's page is made in the background; see onPagePublished.
    bool publishPage() { return nodeDisplay_->publishPage(); }
    /// `handler` runs after each publish has ended: at once for a page written before
    /// publishPage returned, later and on another thread for a page made in the background.
    void onPagePublished(std::function<void()> handler) {
        nodeDisplay_->page()->setPublishedHandler(std::move(handler));
    }
    /// The user changed the text view: the page follows, and the typing waits to be stored.
    void codeTyped() { nodeDisplay_->userTyped(); }
    /// Stores the typing since the shown node was shown or last stored; the window calls it once
    /// typing has paused, so that a crash loses little.
    void storeTyping();
    /// Stores the text view into the shown node now, as a selection change would.
    void storeEditedCode();
    /// The one door into the commands: every key, menu item, tool-bar button, the clip list, the
    /// find window's button and the tray icon run their command here. Nothing runs once the
    /// session has closed. The command runs through the command table; afterwards a failed or
    /// refused write of it is settled, showing again the node that was selected when it began,
    /// and the handler given to onCommandEnded runs.
    /// `input`: what the label editor's end and the quick find's choice hand their command.
    void runCommand(CommandId command, const CommandInput& input = {});
    /// Whether a command is running (also while it waits for an answer in its own event loop).
    bool isCommandRunning() const { return commandsRunning_ > 0; }
    /// `handler` runs after each outermost command has ended (the window's idle work).
    void onCommandEnded(std::function<void()> handler) { commandEnded_ = std::move(handler); }
    /// After a command or an event that may have written: a failed or refused write is reported
    /// and the tree and text view show again what the store holds. False when none was.
    bool settleStoreFaults();
    /// A change that the library cannot take (opened read-only) was asked for: the status bar
    /// says why, and nothing is written.
    void refuseWrite();
    /// The user made another tab current.
    void tabChosen(int tab);
    /// Whether work is left for quiet moments between commands (the "上级" values that a large
    /// move left for later).
    bool hasIdleWork() const;
    /// Does one short slice of that work; true while more is left.
    bool runIdleWork();
    /// Takes a finished background build of the search index over; true when it did.
    bool takeOverIndexBuild();

    // --- Close ----------------------------------------------------------------------------------
    /// The closing sequence: the text view's edits, parent links, purge, close, page file,
    /// layout. Runs once.
    void closeDown(const LayoutState& layout);
    bool isClosed() const { return closed_; }

    // --- The run's objects ----------------------------------------------------------------------
    UserInterface& ui() { return ui_; }
    RecordStore& store() { return opened_->store; }
    TreeModel& tree() { return opened_->tree; }
    CodeLibrary& library() { return opened_->library; }
    StatusBar& status() { return status_; }
    display::NodeDisplay& nodeDisplay() { return *nodeDisplay_; }
    SettingsFile& settings() { return settings_; }
    IdeRenderer& renderer() { return renderer_; }
    search::FindOptions& findOptions() { return findOptions_; }
    /// The library's search index (kept in step with the store from the start on).
    index::SearchIndex& searchIndex() { return searchIndex_; }
    clipboard::ClipArea& clipArea() { return clipArea_; }
    CommandContext& commandContext() { return commandContext_; }
    editing::UndoHistory& history() { return *history_; }
    CommandTable& commands() { return *commands_; }

    /// The text input window, once the window side provides it (nullptr until then).
    void setTextInput(dialogs::TextInputService* service) { commandParts_->textInput = service; }
    /// The find window, likewise.
    void setFindWindow(search::FindWindow* window) { commandParts_->findWindow = window; }

private:
    int selectedRecord() const;

    ProgramPaths paths_;
    UserInterface& ui_;
    WindowControls& window_;

    search::FindOptions findOptions_{};
    regex::RegexMatcher searchMatcher_;
    IdeRenderer renderer_;

    bool preloaded_ = false;  // the library came opened; its warning is still to show
    std::unique_ptr<OpenedLibrary> opened_;
    index::SearchIndex searchIndex_;
    index::IndexedCandidates findCandidates_{searchIndex_};
    StatusBar status_;
    SettingsFile settings_;
    std::unique_ptr<display::NodeDisplay> nodeDisplay_;
    clipboard::ClipArea clipArea_;
    CommandContext commandContext_;
    std::unique_ptr<editing::UndoHistory> history_;
    std::unique_ptr<CommandParts> commandParts_;  // after the history, whose listener goes last
    std::unique_ptr<CommandTable> commands_;
    bool closed_ = false;
    int problemRecord_ = -1;  // selected when a write first went wrong; -1 while none did
    int commandDepth_ = 0;
    int commandsRunning_ = 0;  // also over the settling of the command's writes
    std::function<void()> commandEnded_;
    int commandRecord_ = 0;  // selected when the running command began
};

}  // namespace codelark::app
