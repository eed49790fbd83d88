/*
 * Owns and wires together the parts that work on one library. The constructor creates the node
 * display, registers it with the tree and binds all commands. openLibraryAtStart opens the
 * library, attaches the search index, shows any warning and syncs. The idle hooks write pending
 * parent positions and poll the index build. closeDown stores the edit, syncs and closes
 * everything, and after that closed_ makes every hook do nothing.
 */
#include "app/core/workbench.h"

#include "app/core/about_text.h"
#include "app/core/command_bindings.h"
#include "app/core/folder_commands.h"
#include "app/core/settings_keys.h"
#include "library/startup_backup.h"

namespace codelark::app {

Workbench::Workbench(const ProgramPaths& paths, UserInterface& ui, WindowControls& window,
                     std::unique_ptr<OpenedLibrary> preloaded)
    : paths_(paths),
      ui_(ui),
      window_(window),
      preloaded_(preloaded != nullptr),
      opened_(preloaded ? std::move(preloaded) : std::make_unique<OpenedLibrary>()),
      status_(ui),
      settings_(paths.settingsPath),
      page_([this](std::string_view source) { return renderer_.renderForView(source); },
            paths.pagePath,
            [](std::string_view source) { return IdeRenderer().renderForView(source); }),
      workspace_{opened_->library, ui_, status_, display_} {
    nodeDisplay_ = std::make_unique<NodeDisplay>(opened_->library, ui_, status_, display_,
                                                 settings_, aboutText(paths_.directory));
    // Registered before the commands are bound, so every later selection change reaches the
    // display.
    tree().addListener(nodeDisplay_.get());
    bindAllCommands(commands_, *this);
}

Workbench::~Workbench() {
    searchIndex_.detach();
    tree().removeListener(nodeDisplay_.get());
}

void Workbench::openLibraryAtStart() {
    // A preloaded library was already opened by the caller, so the start-up copies and the open
    // are not repeated. Its warning is still shown below.
    if (!preloaded_) {
        makeStartupCopies(paths_.storePath);
        opened_->warning = library().openOrCreateAtStart(paths_.storePath).warning;
    }
    // Cleared so that a later call makes the copies and opens the store itself.
    preloaded_ = false;
    if (store().isOpen()) {
        searchIndex_.attach(store());
    }
    if (!opened_->warning.empty()) {
        ui_.showMessage(opened_->warning, MessageIcon::Warning);
        opened_->warning.clear();
    }
    // At Start, a missing sync folder causes no message.
    syncWithFolder(*this, SyncMoment::Start);
}

void Workbench::restoreSelection() {
    ui_.setCurrentTab(settings_.readInteger(keys::tabSection(), keys::currentItem(), 0));
    tree().select(settings_.readInteger(keys::treeSection(), keys::currentItem(), 0));
}

void Workbench::readSearchOptions() {
    findOptions_ = search::readFindOptions(settings_);
}

bool Workbench::publishPage() {
    return page_.publish(ui_.codeText());
}

void Workbench::storeEditedCode() {
    // Once closeDown has run, the store is closed and nothing is written back.
    if (closed_) {
        return;
    }
    CodeLibrary::Command command(library());
    nodeDisplay_->writeBack();
}

void Workbench::tabChosen(int tab) {
    settings_.writeInteger(keys::tabSection(), keys::currentItem(), tab);
}

bool Workbench::hasIdleWork() const {
    return !closed_ && opened_->library.parentPositionsPending();
}

bool Workbench::runIdleWork() {
    return !closed_ && library().writePendingParentPositions();
}

bool Workbench::takeOverIndexBuild() {
    return !closed_ && searchIndex_.poll();
}

void Workbench::closeDown(const LayoutState& layout) {
    if (closed_) {
        return;
    }
    // What was typed since the last selection change is the user's work too.
    storeEditedCode();
    // Set only after the edit is stored, because storeEditedCode returns early once closed_ is
    // true.
    closed_ = true;
    syncWithFolder(*this, SyncMoment::Close);
    // These steps work on the open store, so they come before closeStore.
    library().syncParentLinks();
    store().purgeDeleted();
    store().closeStore();
    searchIndex_.detach();
    page_.removeFile();
    saveLayout(settings_, layout);
}

}  // namespace codelark::app
