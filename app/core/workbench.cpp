#include "app/core/workbench.h"

#include "app/core/about_text.h"
#include "app/core/command_bindings.h"
#include "app/core/settings_keys.h"
#include "library/startup_backup.h"

namespace codelark::app {

Workbench::Workbench(const ProgramPaths& paths, UserInterface& ui, WindowControls& window)
    : paths_(paths),
      ui_(ui),
      window_(window),
      library_(store_, tree_),
      status_(ui),
      settings_(paths.settingsPath),
      page_([this](std::string_view source) { return renderer_.renderForView(source); },
            paths.pagePath),
      workspace_{library_, ui_, status_, display_} {
    nodeDisplay_ = std::make_unique<NodeDisplay>(library_, ui_, status_, display_, settings_,
                                                 aboutText(paths_.directory));
    tree_.addListener(nodeDisplay_.get());
    bindAllCommands(commands_, *this);
}

Workbench::~Workbench() {
    tree_.removeListener(nodeDisplay_.get());
}

void Workbench::openLibraryAtStart() {
    makeStartupCopies(paths_.storePath);
    const LibraryStartResult result = library_.openOrCreateAtStart(paths_.storePath);
    if (!result.warning.empty()) {
        ui_.showMessage(result.warning, MessageIcon::Warning);
    }
}

void Workbench::restoreSelection() {
    ui_.setCurrentTab(settings_.readInteger(keys::tabSection(), keys::currentItem(), 0));
    tree_.select(settings_.readInteger(keys::treeSection(), keys::currentItem(), 0));
}

void Workbench::readSearchOptions() {
    findOptions_ = search::readFindOptions(settings_);
}

bool Workbench::publishPage() {
    return page_.publish(ui_.codeText());
}

void Workbench::tabChosen(int tab) {
    settings_.writeInteger(keys::tabSection(), keys::currentItem(), tab);
}

void Workbench::closeDown(const LayoutState& layout) {
    if (closed_) {
        return;
    }
    closed_ = true;
    library_.syncParentLinks();
    store_.purgeDeleted();
    store_.closeStore();
    page_.removeFile();
    saveLayout(settings_, layout);
}

}  // namespace codelark::app
