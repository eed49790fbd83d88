/*
 * Collects every command's declaration through a fluent Builder and serves the declarations by id.
 * command() appends a declaration and returns a Builder holding its index; each builder call edits
 * that entry, while menu(), submenu() and separator() also append to places_ in call order, which
 * gives the menu layout. declareAll runs the declare functions once into a function-local static,
 * and declarationOf builds an id-indexed table from that static on first use.
 */
#include "app/commands/command_declaration.h"

#include <array>
#include <utility>

#include "app/commands/declare_commands.h"

namespace codelark::app {

// An explicit shownKey wins; otherwise the first bound chord; nullopt when there is neither.
std::optional<KeyChord> CommandDeclaration::menuKey() const {
    if (shownKey) {
        return shownKey;
    }
    if (!keys.empty()) {
        return keys.front();
    }
    return std::nullopt;
}

std::string CommandDeclaration::menuCaption() const {
    const std::optional<KeyChord> key = menuKey();
    // Without a keyGap or a key the caption is the label alone; with keyGap 2 it is the label, two
    // spaces, then keyCaption of the key.
    if (!keyGap || !key) {
        return label;
    }
    return label + std::string(static_cast<std::size_t>(*keyGap), ' ') + keyCaption(*key);
}

// The Builder holds an index rather than a reference because a later command() call pushes onto
// commands_ and may reallocate it; the index stays valid.
CommandDeclaration& CommandDeclarations::Builder::declaration() {
    return owner_.commands_[index_];
}

CommandDeclarations::Builder& CommandDeclarations::Builder::menu(SubmenuId submenu,
                                                                 const std::string& label) {
    CommandDeclaration& d = declaration();
    d.inMenu = true;
    d.menu = submenu;
    d.label = label;
    // The place is recorded when menu() is called, so items appear in call order; calling menu()
    // twice places the command twice, while the declaration keeps the last submenu and label.
    owner_.places_.push_back({.type = MenuEntry::Type::Command, .in = submenu, .command = d.id});
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::keyGap(int spaces) {
    declaration().keyGap = spaces;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::icon(int icon) {
    declaration().icon = icon;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::checkable(bool checkedAtStart) {
    declaration().checkable = true;
    declaration().checkedAtStart = checkedAtStart;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::keys(std::vector<KeyChord> chords) {
    declaration().keys = std::move(chords);
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::shownKey(KeyChord chord) {
    declaration().shownKey = chord;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::toolButton(int slot,
                                                                       const std::string& hint,
                                                                       SubmenuId dropDown) {
    CommandDeclaration& d = declaration();
    d.toolSlot = slot;
    d.hint = hint;
    d.dropDown = dropDown;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::writes() {
    declaration().writes = true;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::undoStep(const std::string& name) {
    declaration().undoStep = name;
    // An undo step implies writes, so a command with an undo step needs no separate writes() call.
    declaration().writes = true;
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::run(
    std::function<void(CommandParts& parts)> handler) {
    // Adapts a handler that ignores the CommandInput to the common two-argument handler shape.
    declaration().handler = [handler = std::move(handler)](CommandParts& parts,
                                                           const CommandInput&) { handler(parts); };
    return *this;
}

CommandDeclarations::Builder& CommandDeclarations::Builder::runWithInput(CommandHandler handler) {
    declaration().handler = std::move(handler);
    return *this;
}

CommandDeclarations::Builder CommandDeclarations::command(CommandId id, const char* name) {
    CommandDeclaration d;
    d.id = id;
    d.name = name;
    commands_.push_back(std::move(d));
    // size() - 1 is the index of the entry just pushed.
    return Builder(*this, commands_.size() - 1);
}

void CommandDeclarations::submenu(SubmenuId id, SubmenuId parent, const std::string& caption,
                                  int icon) {
    submenus_.push_back({.id = id, .parent = parent, .caption = caption, .icon = icon});
    places_.push_back({.type = MenuEntry::Type::Submenu, .in = parent, .submenu = id});
}

void CommandDeclarations::separator(SubmenuId in) {
    places_.push_back({.type = MenuEntry::Type::Separator, .in = in});
}

namespace {

CommandDeclarations declareAll() {
    CommandDeclarations d;
    // In the order of "&W.文件", then the commands that only other inputs run.
    declareNodeCommands(d);
    declarePasteCommands(d);
    declareTreeCommands(d);
    declareWindowCommands(d);
    declareProgramCommands(d);
    declareClipAreaCommands(d);
    return d;
}

}  // namespace

const CommandDeclarations& commandDeclarations() {
    static const CommandDeclarations declarations = declareAll();
    return declarations;
}

const CommandDeclaration* declarationOf(CommandId id) {
    // Built once from the static declarations, which are never changed afterward, so the stored
    // pointers stay valid.
    static const std::array<const CommandDeclaration*, kCommandCount> byId = [] {
        std::array<const CommandDeclaration*, kCommandCount> table{};
        for (const CommandDeclaration& d : commandDeclarations().commands()) {
            const auto i = static_cast<std::size_t>(d.id);
            // The first declaration of an id wins; ids at or past kCommandCount are skipped, and
            // ids never declared stay nullptr.
            if (i < table.size() && table[i] == nullptr) {
                table[i] = &d;
            }
        }
        return table;
    }();
    const int i = static_cast<int>(id);
    // Ids out of range, negative ones included, give nullptr instead of reading outside the array.
    return i >= 0 && i < kCommandCount ? byId[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace codelark::app
