#pragma once
// The popup menu "&W.文件" and the 33-button tool bar, built from the command
// tables with icons from the shared image list. Every item and button runs its command through
// one callback.

#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

#include "app/commands/command_id.h"
#include "app/commands/menu_table.h"

class QMenu;
class QAction;
class QToolButton;

namespace codelark::app {

class ImageList;

using CommandRunner = std::function<void(CommandId)>;

class CommandMenus final {
public:
    CommandMenus(const ImageList& images, CommandRunner run, QWidget* owner);
    CommandMenus(const CommandMenus&) = delete;
    CommandMenus& operator=(const CommandMenus&) = delete;

    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* submenu(SubmenuId id) const;
    /// The menu item that runs `command` (the first, if several do); nullptr when none.
    QAction* action(CommandId command) const;

private:
    QMenu* build(const MenuEntry& entry, QWidget* parent);

    const ImageList& images_;
    CommandRunner run_;
    QMenu* fileMenu_ = nullptr;
    std::map<SubmenuId, QMenu*> submenus_;
    std::map<CommandId, QAction*> actions_;
};

class CommandToolBar final : public QToolBar {
    Q_OBJECT

public:
    CommandToolBar(const ImageList& images, const CommandMenus& menus, CommandRunner run,
                   QWidget* parent = nullptr);

    /// Button `n` (0..32) as an action; separators are separator actions.
    QAction* buttonAction(int n) const { return actions_.at(static_cast<std::size_t>(n)); }
    /// The tool button of button `n`; nullptr for separators.
    QToolButton* button(int n) const;
    /// Button 26 shows pressed while keep-on-top is on.
    void setKeepOnTopPressed(bool pressed);

private:
    std::vector<QAction*> actions_;
};

}  // namespace codelark::app
