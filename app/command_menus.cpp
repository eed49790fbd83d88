/*
 * Builds the Qt menu tree from a MenuEntry table and the tool bar from the tool-button specs, and
 * wires every item and button to one CommandRunner. CommandMenus has to exist first: its
 * constructor builds the file menu recursively, recording each submenu by id and one action per
 * command. CommandToolBar then looks up those submenus by id to give a button a drop-down. The
 * tool bar keeps one action per spec, separators included, so a button's position indexes actions_
 * directly.
 */
#include "app/command_menus.h"

#include <QMenu>
#include <QToolButton>

#include "app/commands/tool_bar_table.h"
#include "app/image_list.h"
#include "dialogs/widgets/qt_text.h"

namespace codelark::app {

CommandMenus::CommandMenus(const ImageList& images, CommandRunner run, QWidget* owner)
    : images_(images), run_(std::move(run)) {
    fileMenu_ = build(app::fileMenu(), owner);
}

// Recurses depth first, and each submenu is parented to the menu that holds it, so Qt deletes the
// whole tree along with the owner.
QMenu* CommandMenus::build(const MenuEntry& entry, QWidget* parent) {
    auto* menu = new QMenu(dialogs::toQString(entry.caption), parent);
    menu->setIcon(images_.icon(entry.icon));
    // Menus under SubmenuId::None are never recorded; a later entry with the same id replaces the
    // earlier one in submenus_.
    if (entry.submenu != SubmenuId::None) {
        submenus_[entry.submenu] = menu;
    }
    for (const MenuEntry& child : entry.children) {
        switch (child.type) {
            case MenuEntry::Type::Separator:
                menu->addSeparator();
                break;
            case MenuEntry::Type::Submenu:
                menu->addMenu(build(child, menu));
                break;
            case MenuEntry::Type::Command: {
                QAction* action =
                    menu->addAction(images_.icon(child.icon), dialogs::toQString(child.caption));
                action->setCheckable(child.checkable);
                action->setChecked(child.checkedAtStart);
                const CommandId command = child.command;
                // The menu is the context object, so the connection ends when the menu is
                // destroyed; run_ is reached through this, so this object has to outlive every
                // trigger of these menus.
                QObject::connect(action, &QAction::triggered, menu,
                                 [this, command] { run_(command); });
                // try_emplace keeps only the first item for a command; later items running the
                // same command still work but are not returned by action().
                actions_.try_emplace(command, action);
                break;
            }
        }
    }
    return menu;
}

QMenu* CommandMenus::submenu(SubmenuId id) const {
    const auto it = submenus_.find(id);
    return it == submenus_.end() ? nullptr : it->second;
}

QAction* CommandMenus::action(CommandId command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

CommandToolBar::CommandToolBar(const ImageList& images, const CommandMenus& menus,
                               CommandRunner run, QWidget* parent)
    : QToolBar(QStringLiteral("工具条"), parent) {
    setIconSize(QSize(ImageList::kSize, ImageList::kSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    setFloatable(false);
    for (const ToolButtonSpec& spec : toolBarButtons()) {
        if (spec.separator) {
            actions_.push_back(addSeparator());
            continue;
        }
        auto* action = new QAction(images.icon(spec.icon), dialogs::toQString(spec.hint), this);
        action->setToolTip(dialogs::toQString(spec.hint));
        action->setCheckable(spec.showsPressedState);
        const CommandId command = spec.command;
        connect(action, &QAction::triggered, this, [run, command] { run(command); });
        // submenu() gives nullptr for an id that was never recorded, so a spec without a drop-down
        // gets a plain tool bar action.
        if (QMenu* dropDown = menus.submenu(spec.dropDown)) {
            // Click runs the default command; the arrow opens the submenu.
            auto* button = new QToolButton(this);
            button->setDefaultAction(action);
            button->setMenu(dropDown);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            addWidget(button);
            // The stored entry is the action, not the button, so buttonAction(n) works the same
            // for every kind of button; button() recovers the button by searching.
            actions_.push_back(action);
        } else {
            addAction(action);
            actions_.push_back(action);
        }
    }
}

QToolButton* CommandToolBar::button(int n) const {
    QAction* action = buttonAction(n);
    // buttonAction uses at(), so an n outside the stored range throws std::out_of_range before
    // this check.
    if (action->isSeparator()) {
        return nullptr;
    }
    // widgetForAction only knows actions added with addAction; a drop-down button was added with
    // addWidget, so for its action this gives nullptr and the search below runs.
    if (auto* b = qobject_cast<QToolButton*>(widgetForAction(action))) {
        return b;
    }
    // Drop-down buttons were added as widgets with the action as default action.
    for (QToolButton* b : findChildren<QToolButton*>()) {
        if (b->defaultAction() == action) {
            return b;
        }
    }
    return nullptr;
}

void CommandToolBar::setKeepOnTopPressed(bool pressed) {
    // Only the check mark changes: setChecked emits toggled, not triggered, so the keep-on-top
    // command does not run again.
    buttonAction(kKeepOnTopButton)->setChecked(pressed);
}

}  // namespace codelark::app
