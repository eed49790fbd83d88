/*
 * Declares the window-level commands of the tree view's menu: adding to the clip area,
 * keep-on-top, the tool bar and status bar toggles in their own submenu, find and find next, a
 * search started from the find window, and choosing a quick find row. Each declaration chains its
 * menu caption, keys, icon and tool-bar slot, then `run` or `runWithInput` gives the action. Each
 * action works only on the `CommandParts` it is handed. Menu entries appear in the order declared
 * here, with separators between the groups.
 */
#include "app/commands/declare_commands.h"
#include "clipboard/clip_area_commands.h"
#include "index/quick_find_choice.h"
#include "search/find_window.h"
#include "search/run_search.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

/// Until the window side provides the find window, "查找..." does nothing and find next only
/// searches.
class NoFindWindow final : public search::FindWindow {
public:
    // Both overrides are empty, so any request through this object to open the dialog has no
    // effect.
    void openFindDialog() override {}
    void openFindDialogModal() override {}
};

}  // namespace

void declareWindowCommands(CommandDeclarations& d) {
    using M = KeyModifier;
    d.command(CommandId::AddToClipArea, "AddToClipArea")
        .menu(SubmenuId::None, GB("&Q.添加到剪辑区"))
        .keyGap(3)
        .keys({{M::Ctrl, vk::key('T')}})
        .icon(22)
        .toolButton(25, GB("添加到剪辑区"))
        .run([](CommandParts& p) { clipboard::addToClipArea(p.context, p.clipArea); });
    // The action flips the window's current kept-on-top flag and keeps no state of its own, so the
    // menu entry and tool-bar button 26 toggle the same value.
    d.command(CommandId::KeepOnTop, "KeepOnTop")
        .menu(SubmenuId::None, GB("&D.保持前端"))
        .icon(23)
        .checkable(false)
        .toolButton(26, GB("保持前端"))
        .run([](CommandParts& p) { p.window.setKeptOnTop(!p.window.layoutState().keptOnTop); });
    // The two toggles below name this submenu by its id as their place.
    d.submenu(SubmenuId::Components, SubmenuId::None, GB("&Z.组件显示"), 30);
    d.command(CommandId::ToggleToolBar, "ToggleToolBar")
        .menu(SubmenuId::Components, GB("&G.工具栏"))
        .icon(24)
        .checkable(true)
        .run([](CommandParts& p) {
            p.window.setToolBarShown(!p.window.layoutState().toolBarShown);
        });
    d.command(CommandId::ToggleStatusBar, "ToggleStatusBar")
        .menu(SubmenuId::Components, GB("&Z.状态栏"))
        .icon(25)
        .checkable(true)
        .run([](CommandParts& p) {
            p.window.setStatusBarShown(!p.window.layoutState().statusBarShown);
        });
    d.separator(SubmenuId::None);

    d.command(CommandId::Find, "Find")
        .menu(SubmenuId::None, GB("&F.查找..."))
        .keyGap(8)
        .keys({{M::Ctrl, vk::key('F')}})
        .icon(26)
        .toolButton(28, GB("查找"))
        .run([](CommandParts& p) {
            // Find has no effect when no find window is attached to the parts.
            if (p.findWindow != nullptr) {
                p.findWindow->openFindDialog();
            }
        });
    d.command(CommandId::FindNext, "FindNext")
        .menu(SubmenuId::None, GB("&P.查找下一个"))
        .keyGap(5)
        .keys({{M::None, vk::kF3}})
        .icon(27)
        .toolButton(29, GB("查找下一个"))
        .run([](CommandParts& p) {
            // A local empty find window lets findNext take a reference in every case; it lives
            // only for this call.
            NoFindWindow none;
            search::findNext(p.context, p.findOptions, p.searchMatcher,
                             p.findWindow != nullptr ? *p.findWindow : none, &p.findCandidates);
        });
    // The window's own button searches with what it shows, as find next does with a text.
    d.command(CommandId::SearchFromFindWindow, "SearchFromFindWindow").run([](CommandParts& p) {
        // Unlike find next, no find window is passed. The options, matcher and candidate list are
        // the same parts that find next uses.
        search::findAndShow(p.context, p.findOptions, p.searchMatcher, &p.findCandidates);
    });
    d.separator(SubmenuId::None);

    // Enter on a row of the quick find: its item, how it was found, and the query.
    d.command(CommandId::ChooseQuickFindHit, "ChooseQuickFindHit")
        .runWithInput([](CommandParts& p, const CommandInput& input) {
            // The row arrives packed in the generic input: `item` holds the item index and
            // `detail` the tier as an integer, cast back to the enum here.
            const index::QuickFindHit hit{.itemIndex = input.item,
                                          .tier = static_cast<index::QuickFindTier>(input.detail)};
            index::chooseQuickFindHit(p.context.tree(), p.context.ui, hit, input.text);
            // Focus returns to the tree after the choice, so the next keys reach the tree view.
            p.context.ui.focusTree();
        });
}

}  // namespace codelark::app
