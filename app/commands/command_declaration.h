#pragma once
// Every command of the main window is declared once, with all that the window derives from it:
// its stable name, its keys in the tree, its item in "&W.文件" (caption, icon, check mark, the
// key written after the caption), its tool-bar button, whether it writes the library (refused
// in a library opened read-only), the name of its undo step, and its handler. The key map, the
// menus, the tool bar and the command table are built from these declarations.
//
// The declarations are written, in the order of the menu, in the declare_*.cpp files, through
// CommandDeclarations: `d.command(CommandId::MoveUp, "MoveUp").menu(SubmenuId::Move,
// GB("&S.上移")).keyGap(3).keys({{KeyModifier::Shift, vk::kUp}}).toolButton(21, GB("上移节点"))
// .undoStep(GB("上移节点")).run(...)`.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/command_id.h"
#include "app/commands/command_parts.h"
#include "app/commands/key_chord.h"
#include "app/commands/menu_table.h"

namespace codelark::app {

/// What an input hands to a command beyond its id: the label editor's item and new name, the
/// quick find's chosen item, how it was found and the query. Empty for every other input.
struct CommandInput {
    int item = -1;
    int detail = 0;
    std::string text;  // GB18030
};

using CommandHandler = std::function<void(CommandParts& parts, const CommandInput& input)>;

struct CommandDeclaration {
    CommandId id = CommandId::None;
    const char* name = "";  // stable English name for messages and test output
    /// The keys that run the command in the tree.
    std::vector<KeyChord> keys;
    /// The key the menu names when the tree does not run this command with it (the tree view's
    /// own arrows, the platform's Alt + F4, Ctrl + C that the tree gives to the clip area).
    std::optional<KeyChord> shownKey;
    /// Its item in "&W.文件": the submenu it sits in (SubmenuId::None: the menu itself), the
    /// caption's label, and the spaces between the label and the key (none: no key written).
    bool inMenu = false;
    SubmenuId menu = SubmenuId::None;
    std::string label;  // GB18030
    std::optional<int> keyGap;
    int icon = -1;
    bool checkable = false;
    bool checkedAtStart = false;
    /// Its tool-bar button: the slot (0-based; slots no command takes are separators), the hint
    /// and the submenu the drop-down arrow opens.
    std::optional<int> toolSlot;
    std::string hint;  // GB18030
    SubmenuId dropDown = SubmenuId::None;
    /// Whether it writes the library; such a command is refused in a library opened read-only.
    bool writes = false;
    /// The name of its step in the undo history (GB18030); empty when it makes no step.
    std::string undoStep;
    CommandHandler handler;

    /// The key the menu writes after the label: shownKey, else the first key.
    std::optional<KeyChord> menuKey() const;
    /// The item's whole caption: the label, and the menu key after keyGap spaces.
    std::string menuCaption() const;
};

/// A submenu of "&W.文件" as declared: where it sits, its caption and icon.
struct SubmenuDeclaration {
    SubmenuId id = SubmenuId::None;
    SubmenuId parent = SubmenuId::None;
    std::string caption;  // GB18030
    int icon = -1;
};

/// One place of a menu, in order: a command's item, a separator or a submenu.
struct MenuPlace {
    MenuEntry::Type type = MenuEntry::Type::Separator;
    SubmenuId in = SubmenuId::None;
    CommandId command = CommandId::None;  // Command
    SubmenuId submenu = SubmenuId::None;  // Submenu
};

/// The builder the declare_*.cpp files write into.
class CommandDeclarations final {
public:
    class Builder final {
    public:
        Builder(CommandDeclarations& owner, std::size_t index) : owner_(owner), index_(index) {}
        /// Its item, at the end of `submenu` so far.
        Builder& menu(SubmenuId submenu, const std::string& label);
        Builder& keyGap(int spaces);
        Builder& icon(int icon);
        Builder& checkable(bool checkedAtStart);
        Builder& keys(std::vector<KeyChord> chords);
        Builder& shownKey(KeyChord chord);
        Builder& toolButton(int slot, const std::string& hint,
                            SubmenuId dropDown = SubmenuId::None);
        Builder& writes();
        /// A step of the undo history; it writes the library.
        Builder& undoStep(const std::string& name);
        Builder& run(std::function<void(CommandParts& parts)> handler);
        Builder& runWithInput(CommandHandler handler);

    private:
        CommandDeclaration& declaration();
        CommandDeclarations& owner_;
        std::size_t index_;
    };

    Builder command(CommandId id, const char* name);
    void submenu(SubmenuId id, SubmenuId parent, const std::string& caption, int icon = -1);
    void separator(SubmenuId in);

    const std::vector<CommandDeclaration>& commands() const { return commands_; }
    const std::vector<SubmenuDeclaration>& submenus() const { return submenus_; }
    const std::vector<MenuPlace>& places() const { return places_; }

private:
    std::vector<CommandDeclaration> commands_;
    std::vector<SubmenuDeclaration> submenus_;
    std::vector<MenuPlace> places_;
};

/// Every declaration, built once.
const CommandDeclarations& commandDeclarations();
/// The declaration of `id`; nullptr for an id nothing declares.
const CommandDeclaration* declarationOf(CommandId id);

}  // namespace codelark::app
