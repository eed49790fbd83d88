/*
 * Owns the objects of one run and routes every command through them. The constructor wires the
 * node display, the undo history and the command table to one CommandContext. The start steps then
 * run, and runCommand wraps each command so that store faults are settled once the outermost
 * command has ended. closeDown ends the run, and the guarded methods do nothing after it. The
 * store's write-problem handler and runCommand share problemRecord_ and commandRecord_ to find the
 * node to show again after a failed write.
 */
#include "app/startup/app_session.h"

#include "app/commands/folder_parts.h"
#include "app/startup/about_text.h"
#include "display/database_commands.h"
#include "display/store_faults.h"
#include "library/settings_keys.h"
#include "library/startup_backup.h"
#include "sync/folder_commands.h"
#include "text/gb_literal.h"

#include <utility>

namespace codelark::app {

// preloaded_ is read from the pointer before it is moved into opened_. Without a preloaded library
// a fresh OpenedLibrary is made here and opened later by openLibraryAtStart. The publisher's first
// renderer uses this session's renderer_, while the second builds an IdeRenderer of its own on
// each call.
AppSession::AppSession(const ProgramPaths& paths, UserInterface& ui, WindowControls& window,
                       std::unique_ptr<OpenedLibrary> preloaded)
    : paths_(paths),
      ui_(ui),
      window_(window),
      preloaded_(preloaded != nullptr),
      opened_(preloaded ? std::move(preloaded) : std::make_unique<OpenedLibrary>()),
      status_(ui),
      settings_(paths.settingsPath),
      nodeDisplay_(std::make_unique<display::NodeDisplay>(
          opened_->library, ui_, status_, aboutText(paths_.directory),
          std::make_unique<display::PagePublisher>(
              [this](std::string_view source) { return renderer_.renderForView(source); },
              paths.pagePath,
              [](std::string_view source) { return IdeRenderer().renderForView(source); }))),
      commandContext_{opened_->library, ui_, status_, *nodeDisplay_} {
    // Each shown selection is saved at once, so that restoreSelection can select it again on the
    // next start.
    nodeDisplay_->setSelectionShownHandler([this](int selected) {
        settings_.writeInteger(keys::treeSection(), keys::currentItem(), selected);
    });
    tree().addListener(nodeDisplay_.get());
    history_ = std::make_unique<editing::UndoHistory>(commandContext_);
    commandParts_ = std::make_unique<CommandParts>(CommandParts{
        .context = commandContext_,
        .window = window_,
        .history = *history_,
        .clipArea = clipArea_,
        .settings = settings_,
        .findOptions = findOptions_,
        .searchMatcher = searchMatcher_,
        .findCandidates = findCandidates_,
        .storePath = paths_.storePath,
        .programDirectory = paths_.directory,
    });
    // The table holds the parts by reference; commandParts_ is declared before commands_, so it is
    // destroyed after it.
    commands_ = std::make_unique<CommandTable>(*commandParts_);
}

// nodeDisplay_ is destroyed before opened_, which owns the tree, so it must leave the tree's
// listeners here; otherwise the tree would keep a dangling listener.
AppSession::~AppSession() {
    searchIndex_.detach();
    tree().removeListener(nodeDisplay_.get());
}

void AppSession::openLibraryAtStart() {
    // A preloaded library was already opened on the start thread, so only its flags are left to
    // act on here. Clearing preloaded_ means a later call opens the library itself.
    if (!preloaded_) {
        const LibraryStartResult result =
            codelark::openLibraryAtStart(library(), paths_.storePath, paths_.readOnly);
        opened_->warning = result.warning;
        opened_->offerRestore = result.offerRestore;
        opened_->copyWhenDeclined = result.copyWhenDeclined;
        opened_->keepStoreAside = result.keepStoreAside;
    }
    preloaded_ = false;
    // Taking the warning out means it is shown only once.
    const std::string warning = std::exchange(opened_->warning, std::string());
    if (std::exchange(opened_->offerRestore, false)) {
        if (ui_.ask(warning + "\r\n\r\n" + GB("要用程序上次启动时自动创建的副本恢复数据库吗？"),
                    MessageButtons::YesNo, MessageIcon::Question) == Answer::Yes) {
            restoreStartupCopy(commandContext_, paths_.storePath,
                               {.keepReplaced = opened_->keepStoreAside});
        } else if (opened_->copyWhenDeclined && store().isOpen()) {
            // Declining keeps the current store, so the start-up copies that were held back are
            // made from it now.
            replaceStartupCopies(paths_.storePath);
            store().rememberCopy();
        }
        opened_->copyWhenDeclined = false;
        opened_->keepStoreAside = false;
    } else if (!warning.empty()) {
        ui_.showMessage(warning, MessageIcon::Warning);
    }
    // The index is attached only to an open store; a library that could not be opened runs without
    // it.
    if (store().isOpen()) {
        searchIndex_.attach(store());
    }
    store().setWriteProblemHandler([this] {
        // The node the user was on when the command began to go wrong, before it changed the
        // selection to what it could not store.
        if (problemRecord_ < 0) {
            // Only the first failure before the next settleStoreFaults is recorded. Inside a
            // command this is the node selected when the outermost command began; outside a
            // command it is the current selection.
            problemRecord_ = commandDepth_ > 0 ? commandRecord_ : selectedRecord();
        }
        window_.storeWriteProblem();
    });
    sync::syncWithFolder(folderCommandParts(*commandParts_), sync::SyncMoment::Start);
}

int AppSession::selectedRecord() const {
    const int selected = opened_->tree.selected();
    // A tree item of 0 or less means nothing is selected, and the record is then 0.
    return selected > 0 ? opened_->tree.value(selected) : 0;
}

void AppSession::runCommand(CommandId command, const CommandInput& input) {
    if (closed_) {
        return;
    }
    // commandDepth_ counts nested commands. Only the outermost one sets commandRecord_ and settles
    // faults. commandsRunning_ falls only after the settling, so isCommandRunning stays true
    // through it.
    ++commandsRunning_;
    if (commandDepth_++ == 0) {
        commandRecord_ = selectedRecord();
    }
    commands_->run(command, input);
    if (--commandDepth_ == 0) {
        settleStoreFaults();
    }
    if (--commandsRunning_ == 0 && commandEnded_) {
        commandEnded_();
    }
}

bool AppSession::settleStoreFaults() {
    // Resetting to -1 lets the next failure record its own node. The reset happens even after
    // closing, when nothing is settled.
    const int record = std::exchange(problemRecord_, -1);
    return !closed_ && codelark::settleStoreFaults(commandContext_, record);
}

void AppSession::refuseWrite() {
    status_.showMessage(readOnlyRefusalText());
}

void AppSession::restoreSelection() {
    ui_.setCurrentTab(settings_.readInteger(keys::tabSection(), keys::currentItem(), 0));
    tree().select(settings_.readInteger(keys::treeSection(), keys::currentItem(), 0));
}

void AppSession::readSearchOptions() {
    findOptions_ = search::readFindOptions(settings_);
}

void AppSession::storeTyping() {
    if (!closed_) {
        nodeDisplay_->storeTyping();
    }
}

void AppSession::storeEditedCode() {
    if (closed_) {
        return;
    }
    // writeBack runs while the library Command object is alive; that object lasts to the end of
    // this method.
    CodeLibrary::Command command(library());
    nodeDisplay_->writeBack();
}

void AppSession::tabChosen(int tab) {
    settings_.writeInteger(keys::tabSection(), keys::currentItem(), tab);
}

bool AppSession::hasIdleWork() const {
    return !closed_ && opened_->library.parentPositionsPending();
}

bool AppSession::runIdleWork() {
    return !closed_ && library().writePendingParentPositions();
}

bool AppSession::takeOverIndexBuild() {
    return !closed_ && searchIndex_.poll();
}

void AppSession::closeDown(const LayoutState& layout) {
    if (closed_) {
        return;
    }
    // What was typed since the last selection change is the user's work too.
    storeEditedCode();
    closed_ = true;
    // The folder sync, the parent links and the purge all happen while the store is still open.
    // From here on runCommand returns at once.
    sync::syncWithFolder(folderCommandParts(*commandParts_), sync::SyncMoment::Close);
    library().syncParentLinks();
    store().purgeDeleted();
    store().closeStore();
    searchIndex_.detach();
    nodeDisplay_->removePage();
    saveLayout(settings_, layout);
}

}  // namespace codelark::app
