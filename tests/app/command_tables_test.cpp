/*
 * Checks that the command tables agree with each other and with the key and menu lookups built
 * from them. The file menu is flattened into one text line per entry and compared with a fixed
 * list. Further tests check that each command item is unique, that accelerator letters do not
 * clash, and that tool bar slots match the declarations. They also check that tree keys resolve
 * only under an exact modifier and that a label edit keeps the text-editing keys. The declarations
 * are checked for unique ids, names, keys and undo steps, and every writing command is run against
 * a library opened read-only to see that it is refused.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "app/commands/command_declaration.h"
#include "app/commands/key_map.h"
#include "app/commands/menu_table.h"
#include "app/commands/tool_bar_table.h"
#include "app/startup/app_session.h"
#include "app/startup/program_paths.h"
#include "display/store_faults.h"
#include "library/node_kind.h"
#include "tests/support/app_session_fixture.h"
#include "tests/support/gb.h"
#include "tests/support/library_test_support.h"

namespace codelark::app {
namespace {

using codelark::testing::gb;
using codelark::testing::utf8;

// One line per entry: depth dots, caption (UTF-8), icon; "-" for separators, "[x]" when it
// starts checked.
void flatten(const MenuEntry& menu, int depth, std::vector<std::string>& out) {
    // The walk is depth-first, so a submenu's children follow their submenu line with one more
    // dot: "&Z.转为 #10" is followed by ".&1.父夹   Ctrl + 1 #0". A separator prints only its dots and
    // "-", so nothing else about a separator is compared.
    for (const MenuEntry& e : menu.children) {
        std::string line(static_cast<std::size_t>(depth), '.');
        if (e.type == MenuEntry::Type::Separator) {
            out.push_back(line + "-");
            continue;
        }
        // An entry without an icon carries -1 and prints as "#-1". Caption spacing is kept as is,
        // so a change in the gap before the key text also changes the line.
        line += utf8(e.caption) + " #" + std::to_string(e.icon);
        // Only checkable entries get a mark, so making any other item checkable adds " [ ]" or "
        // [x]" and breaks the comparison.
        if (e.checkable) {
            line += e.checkedAtStart ? " [x]" : " [ ]";
        }
        out.push_back(line);
        // Children are listed only for entries typed as Submenu; a Command entry's children would
        // not appear.
        if (e.type == MenuEntry::Type::Submenu) {
            flatten(e, depth + 1, out);
        }
    }
}

// The whole flattened menu is compared at once, so reordering items or changing any caption, icon,
// separator or starting check state fails this test.
TEST(FileMenu, CaptionsIconsSubmenusAndCheckMarks) {
    const std::vector<std::string> expected = {
        "撤销 #-1",
        "重做 #-1",
        "-",
        "&1.新建父夹       1 键 #0",
        "&2.新建代码       2 键 #1",
        "&3.新建命令       3 键 #2",
        "&4.新建接口       4 键 #3",
        "&5.新建类模       5 键 #4",
        "&6.新建方法       6 键 #5",
        "&7.新建常量       7 键 #6",
        "&8.新建类型       8 键 #7",
        "-",
        "&Z.转为 #10",
        ".&1.父夹   Ctrl + 1 #0",
        ".&2.代码   Ctrl + 2 #1",
        ".&3.命令   Ctrl + 3 #2",
        ".&4.接口   Ctrl + 4 #3",
        ".&5.类模   Ctrl + 5 #4",
        ".&6.方法   Ctrl + 6 #5",
        ".&7.常量   Ctrl + 7 #6",
        ".&8.类型   Ctrl + 8 #7",
        "-",
        "&C.复制代码       Ctrl + C #11",
        "&V.粘贴代码       Ctrl + V #12",
        "&X.粘贴并新建为 #13",
        ".&0.自动   Alt + 0 #15",
        ".-",
        ".&1.父夹   Alt + 1 #0",
        ".&2.代码   Alt + 2 #1",
        ".&3.命令   Alt + 3 #2",
        ".&4.接口   Alt + 4 #3",
        ".&5.类模   Alt + 5 #4",
        ".&6.方法   Alt + 6 #5",
        ".&7.常量   Alt + 7 #6",
        ".&8.类型   Alt + 8 #7",
        "&R.粘贴为新节点并命名   Ctrl + Shift + V #13",
        "&F.批量粘贴 #31",
        ".子程序 #2",
        ".DLL命令 #3",
        ".数据类型 #7",
        "-",
        "&D.删除节点       Del #14",
        "&Z.转到节点 #16",
        ".&0.上级节点   Ctrl + Enter #-1",
        ".-",
        ".&1.本层上节点   Ctrl + ↑ #-1",
        ".&2.本层下节点   Ctrl + ↓ #-1",
        ".-",
        ".&3.首节点       Alt + ↑ #-1",
        ".&4.尾节点       Alt + ↓ #-1",
        ".-",
        ".&5.上节点       ↑ #-1",
        ".&6.下节点       ↓ #-1",
        "&Y.移动节点 #17",
        ".&Z.左移   Shift + ← #18",
        ".&Y.右移   Shift + → #19",
        ".&S.上移   Shift + ↑ #20",
        ".&X.下移   Shift + ↓ #21",
        "-",
        "&B.备注...        Ctrl + B #8",
        "&Q.添加到剪辑区   Ctrl + T #22",
        "&D.保持前端 #23 [ ]",
        "&Z.组件显示 #30",
        ".&G.工具栏 #24 [x]",
        ".&Z.状态栏 #25 [x]",
        "-",
        "&F.查找...        Ctrl + F #26",
        "&P.查找下一个     F3 #27",
        "-",
        "&Q.扩展 #-1",
        ".&S.数据库 #-1",
        "..&Z.自动恢复备份 #-1",
        "..&G.关于自动恢复 #-1",
        "..-",
        "..&S.手动备份\\恢复... #-1",
        "..-",
        "..&D.打开运行目录 #-1",
        ".-",
        ".同步文件夹... #-1",
        ".立即同步 #-1",
        ".-",
        ".从文件夹导入源码... #-1",
        "-",
        "&G.关于           F1 #28",
        "-",
        "&T.退出程序        Alt + F4 #29",
    };
    std::vector<std::string> actual;
    flatten(fileMenu(), 0, actual);
    EXPECT_EQ(actual, expected);
    // flatten lists only the children, so the root menu's own caption is checked here on its own.
    EXPECT_EQ(utf8(fileMenu().caption), "&W.文件");
}

TEST(FileMenu, EveryCommandItemRunsItsOwnCommand) {
    // One set spans every level of the menu, so the same command placed in two submenus is
    // reported as a duplicate.
    std::set<CommandId> seen;
    std::function<void(const MenuEntry&)> walk = [&](const MenuEntry& menu) {
        for (const MenuEntry& e : menu.children) {
            if (e.type == MenuEntry::Type::Command) {
                EXPECT_NE(e.command, CommandId::None) << utf8(e.caption);
                EXPECT_TRUE(seen.insert(e.command).second) << utf8(e.caption);
            } else if (e.type == MenuEntry::Type::Submenu) {
                walk(e);
            }
        }
    };
    walk(fileMenu());
    // For node kind k, the new, convert and paste-as items all show icon k; in the expected list
    // "&1." maps to #0 and "&8." maps to #7.
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        EXPECT_EQ(findMenuEntry(newNodeCommand(kind))->icon, kind);
        EXPECT_EQ(findMenuEntry(convertCommand(kind))->icon, kind);
        EXPECT_EQ(findMenuEntry(pasteAsCommand(kind))->icon, kind);
    }
    EXPECT_EQ(utf8(findMenuEntry(CommandId::RestoreBackup)->caption), "&Z.自动恢复备份");
    // A command that has no File-menu item makes findMenuEntry return nullptr.
    EXPECT_EQ(findMenuEntry(CommandId::ClipCopy), nullptr);  // only the clip area's own menu
}

// The menu's own letter reaches the item with one key press: no other item of the menu may
// share it.
TEST(FileMenu, PasteAsNamedNodeHasALetterNoOtherItemUses) {
    // ASSERT stops the test here, because the caption is read on the next line.
    const MenuEntry* pasteAsNamed = findMenuEntry(CommandId::PasteAsNewNamed);
    ASSERT_NE(pasteAsNamed, nullptr);
    ASSERT_EQ(pasteAsNamed->caption.substr(0, 3), "&R.");
    // Only top-level entries are counted, and only by their first two characters, matched
    // case-insensitively. Exactly one match means the paste-as-named item is the only one that
    // answers R.
    int sharing = 0;
    for (const MenuEntry& e : fileMenu().children) {
        if (e.caption.size() > 1 && e.caption[0] == '&' &&
            std::toupper(static_cast<unsigned char>(e.caption[1])) == 'R') {
            ++sharing;
        }
    }
    EXPECT_EQ(sharing, 1);
}

// The letter that selects an entry from the keyboard: the one after the first single "&".
char accelerator(const std::string& caption) {
    // A doubled "&&" stands for a literal ampersand: ++i plus the loop step skip both characters.
    // For "A&&B&C", i=1 skips to i=3, then i=4 finds '&' and returns 'C'. The function returns 0
    // when there is no "&" or when "&" is the last character, and the letter comes back case as
    // written.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] != '&') {
                return caption[i + 1];
            }
            ++i;
        }
    }
    return 0;
}

TEST(FileMenu, EveryLetterOfAMenuIsItsOwnBeyondTheFourPairsOfTheGivenCaptions) {
    // The menu's given captions share Z, D, Q and F among these entries; the letter then moves
    // between them, which is kept as given. Every other entry, and every entry the program adds,
    // has a letter of its own in its menu.
    const std::set<std::string> given = {
        "&Z.转为",
        "&Z.转到节点",
        "&Z.组件显示",
        "&D.删除节点       Del",
        "&D.保持前端",
        "&Q.添加到剪辑区   Ctrl + T",
        "&Q.扩展",
        "&F.批量粘贴",
        "&F.查找...        Ctrl + F",
    };
    // Each call keeps its own byLetter map, so letters are compared only among the siblings of one
    // menu level. A submenu's letters are checked in the recursive call, not against its parent.
    std::function<void(const MenuEntry&)> walk = [&](const MenuEntry& menu) {
        std::map<char, std::vector<std::string>> byLetter;
        for (const MenuEntry& e : menu.children) {
            if (e.type == MenuEntry::Type::Separator) {
                continue;
            }
            // Entries without an accelerator, such as "子程序" in the batch-paste submenu, are left
            // out of the map.
            if (const char letter = accelerator(e.caption); letter != 0) {
                byLetter[letter].push_back(utf8(e.caption));
            }
            if (e.type == MenuEntry::Type::Submenu) {
                walk(e);
            }
        }
        // Only letters used by two or more siblings are checked. Each of their full UTF-8
        // captions, key text included, must be one of the given ones.
        for (const auto& [letter, captions] : byLetter) {
            if (captions.size() < 2) {
                continue;
            }
            for (const std::string& caption : captions) {
                EXPECT_TRUE(given.count(caption) == 1)
                    << "'" << letter << "' in " << utf8(menu.caption) << " also serves " << caption;
            }
        }
    };
    walk(fileMenu());
}

// The tool bar is the declared slots in order; a slot no command takes is a separator.
TEST(ToolBar, TheButtonsAreTheDeclaredSlots) {
    // The buttons vector is indexed by slot, so its size must equal the slot count exactly.
    const auto& buttons = toolBarButtons();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(kToolButtonCount));
    std::map<int, const CommandDeclaration*> bySlot;
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        // Declarations without a tool slot are not on the tool bar. The range checks come before
        // emplace, so an out-of-range slot stops the test instead of being added.
        if (d.toolSlot) {
            ASSERT_GE(*d.toolSlot, 0) << d.name;
            ASSERT_LT(*d.toolSlot, kToolButtonCount) << d.name;
            EXPECT_TRUE(bySlot.emplace(*d.toolSlot, &d).second) << "slot " << *d.toolSlot;
        }
    }
    for (int slot = 0; slot < kToolButtonCount; ++slot) {
        SCOPED_TRACE(slot);
        const ToolButtonSpec& b = buttons[static_cast<std::size_t>(slot)];
        const auto declared = bySlot.find(slot);
        // A slot is a separator exactly when no declaration claims it, so declaring a new slot
        // turns that separator into a button.
        ASSERT_EQ(b.separator, declared == bySlot.end());
        if (b.separator) {
            // Separators only between buttons, never two together.
            ASSERT_GT(slot, 0);
            ASSERT_LT(slot, kToolButtonCount - 1);
            EXPECT_FALSE(buttons[static_cast<std::size_t>(slot - 1)].separator);
            continue;
        }
        const CommandDeclaration& d = *declared->second;
        EXPECT_EQ(b.command, d.id);
        EXPECT_EQ(b.hint, d.hint);
        EXPECT_FALSE(b.hint.empty());
        EXPECT_EQ(b.dropDown, d.dropDown);
        // Only the keep-on-top button reports a pressed state; every other button must leave it
        // off.
        EXPECT_EQ(b.showsPressedState, slot == kKeepOnTopButton);
        // A plain button copies its declaration's icon and hint. A drop-down button takes its
        // submenu's icon instead, and that submenu's first child must be the button's own command.
        if (d.dropDown == SubmenuId::None) {
            EXPECT_EQ(b.icon, d.icon);
        } else {
            // A drop-down shows its submenu's icon, and a click runs the submenu's first item.
            const MenuEntry* submenu = findSubmenu(d.dropDown);
            ASSERT_NE(submenu, nullptr);
            EXPECT_EQ(b.icon, submenu->icon);
            ASSERT_FALSE(submenu->children.empty());
            EXPECT_EQ(submenu->children.front().command, d.id);
        }
        // This rules out the -1 "no icon" value that menu entries may carry.
        EXPECT_GE(b.icon, 0);
    }
    EXPECT_EQ(buttons[static_cast<std::size_t>(kKeepOnTopButton)].command, CommandId::KeepOnTop);
    EXPECT_EQ(utf8(findSubmenu(SubmenuId::BatchPaste)->children[0].caption), "子程序");
    EXPECT_EQ(utf8(findSubmenu(SubmenuId::GoTo)->children[0].caption),
              "&0.上级节点   Ctrl + Enter");
}

// The move arrows once pointed one way in the menu and another on the tool bar.
TEST(ToolBar, AButtonWithoutDropDownShowsTheIconOfItsMenuItem) {
    // Buttons whose command has no menu item are skipped, so only commands present in both places
    // are compared.
    for (const ToolButtonSpec& b : toolBarButtons()) {
        if (b.separator || b.dropDown != SubmenuId::None) {
            continue;
        }
        if (const MenuEntry* entry = findMenuEntry(b.command)) {
            EXPECT_EQ(entry->icon, b.icon) << utf8(b.hint);
        }
    }
}

TEST(TreeKeys, ExactModifierStates) {
    // Ctrl+Shift maps to nullopt here, like every other combination of two or three modifiers,
    // even though key chords declare a CtrlShift modifier.
    EXPECT_EQ(exactModifier({}), KeyModifier::None);
    EXPECT_EQ(exactModifier({true, false, false}), KeyModifier::Ctrl);
    EXPECT_EQ(exactModifier({false, true, false}), KeyModifier::Shift);
    EXPECT_EQ(exactModifier({false, false, true}), KeyModifier::Alt);
    EXPECT_EQ(exactModifier({true, true, false}), std::nullopt);
    EXPECT_EQ(exactModifier({true, false, true}), std::nullopt);
    EXPECT_EQ(exactModifier({true, true, true}), std::nullopt);
}

TEST(TreeKeys, EveryBindingAndNothingElse) {
    using C = CommandId;
    const ModifierState none{}, ctrl{true, false, false}, shift{false, true, false},
        alt{false, false, true}, ctrlShift{true, true, false};
    struct Case {
        ModifierState mods;
        int key;
        std::optional<CommandId> command;
    };
    std::vector<Case> cases;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        // For kind 0 the key is '1'. Plain '1' creates a node, Ctrl+'1' converts and Alt+'1'
        // pastes as that kind, while Shift and Ctrl+Shift do nothing. The keypad code 0x61+kind
        // maps to no command at all.
        const int digit = '1' + kind;
        cases.push_back({none, digit, newNodeCommand(kind)});
        cases.push_back({ctrl, digit, convertCommand(kind)});
        cases.push_back({alt, digit, pasteAsCommand(kind)});
        cases.push_back({shift, digit, std::nullopt});
        cases.push_back({ctrlShift, digit, std::nullopt});
        cases.push_back({none, 0x61 + kind, std::nullopt});  // numeric keypad 1..8
    }
    // Undo and Redo require exactly the listed modifiers. Redo has two keys, Ctrl+Y and
    // Ctrl+Shift+Z, while Ctrl+Shift+Y and Ctrl+Shift+Alt+Z run nothing.
    const Case more[] = {
        {none, vk::kDelete, C::DeleteNode},
        {none, vk::kF3, C::FindNext},
        {none, vk::kF1, C::About},
        {ctrl, 'C', C::ClipCopy},
        {ctrl, 'V', C::PasteCode},
        {ctrl, vk::kReturn, C::GoToParent},
        {ctrl, vk::kUp, C::GoToPreviousSibling},
        {ctrl, vk::kDown, C::GoToNextSibling},
        {ctrl, 'B', C::EditRemark},
        {ctrl, 'T', C::AddToClipArea},
        {ctrl, 'F', C::Find},
        {ctrl, 'Z', C::Undo},
        {ctrl, 'Y', C::Redo},
        {ctrlShift, 'Z', C::Redo},
        {shift, 'Z', std::nullopt},
        {alt, 'Z', std::nullopt},
        {ctrlShift, 'Y', std::nullopt},
        {{true, true, true}, 'Z', std::nullopt},
        {shift, vk::kUp, C::MoveUp},
        {shift, vk::kDown, C::MoveDown},
        {shift, vk::kLeft, C::MoveLeft},
        {shift, vk::kRight, C::MoveRight},
        {alt, '0', C::PasteAsNewAuto},
        {alt, vk::kUp, C::GoToFirst},
        {alt, vk::kDown, C::GoToLast},
        {ctrlShift, 'V', C::PasteAsNewNamed},
        {{true, true, true}, 'V', std::nullopt},
        {{false, true, true}, 'V', std::nullopt},
        // Keys the tree view keeps for itself.
        {none, vk::kUp, std::nullopt},
        {none, vk::kDown, std::nullopt},
        {none, vk::kReturn, std::nullopt},
        {none, '0', std::nullopt},
        {none, '9', std::nullopt},
        {ctrl, '0', std::nullopt},
        {ctrl, '9', std::nullopt},
        {none, 'C', std::nullopt},
        {shift, vk::kDelete, std::nullopt},
        {ctrlShift, 'C', std::nullopt},
        {ctrlShift, vk::kUp, std::nullopt},
        {alt, vk::kF1, std::nullopt},
        {ctrl, vk::kLeft, std::nullopt},
        {alt, vk::kLeft, std::nullopt},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const Case& c : cases) {
        EXPECT_EQ(treeKeyCommand(c.key, c.mods), c.command)
            << "key " << c.key << " ctrl " << c.mods.ctrl << " shift " << c.mods.shift << " alt "
            << c.mods.alt;
    }
    // The fixed table has 22 rows that name a command, which leaves 24 bindings, three digit
    // bindings for each of eight node kinds. If treeKeyBindings held any extra binding, this count
    // would exceed 46.
    EXPECT_EQ(treeKeyBindings().size(), 46u);  // no binding beyond the table above
}

// While a name is typed, a command key with a modifier runs its command; keys that edit the
// name's text, and plain keys, stay with the box.
TEST(TreeKeys, KeysThatEndALabelEdit) {
    using C = CommandId;
    const ModifierState none{}, ctrl{true, false, false}, shift{false, true, false},
        alt{false, false, true};
    struct Case {
        ModifierState mods;
        int key;
        std::optional<CommandId> command;
    };
    // Keys that move or change a node still run while a label is edited. Ctrl+C, Ctrl+V, Ctrl+Z,
    // Ctrl+Y, Shift+Left, Shift+Right and plain keys return nullopt and stay with the edit box.
    // Ctrl+Shift+V still pastes as a named node.
    const Case cases[] = {
        {alt, '0', C::PasteAsNewAuto},
        {alt, '3', pasteAsCommand(2)},
        {alt, vk::kUp, C::GoToFirst},
        {ctrl, '2', convertCommand(1)},
        {ctrl, vk::kReturn, C::GoToParent},
        {ctrl, vk::kDown, C::GoToNextSibling},
        {ctrl, 'B', C::EditRemark},
        {shift, vk::kUp, C::MoveUp},
        {shift, vk::kDown, C::MoveDown},
        {ctrl, 'C', std::nullopt},
        {ctrl, 'V', std::nullopt},
        {shift, vk::kLeft, std::nullopt},
        {shift, vk::kRight, std::nullopt},
        {none, '1', std::nullopt},
        {none, vk::kDelete, std::nullopt},
        {none, vk::kF3, std::nullopt},
        {ctrl, 'Z', std::nullopt},
        {ctrl, 'Y', std::nullopt},
        {{true, true, false}, 'Z', std::nullopt},
        {{true, true, false}, 'V', C::PasteAsNewNamed},
        {{true, true, false}, vk::kLeft, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelEditKeyCommand(c.key, c.mods), c.command)
            << "key " << c.key << " ctrl " << c.mods.ctrl << " shift " << c.mods.shift << " alt "
            << c.mods.alt;
    }
}

TEST(Declarations, EveryCommandIsDeclaredOnceUnderANameOfItsOwn) {
    std::set<CommandId> declared;
    std::set<std::string> names;
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        // Both the id and the name must be new to their sets, and each declaration must have a
        // callable handler.
        EXPECT_TRUE(declared.insert(d.id).second) << d.name;
        EXPECT_TRUE(names.insert(d.name).second) << d.name;
        EXPECT_TRUE(static_cast<bool>(d.handler)) << d.name;
        // The comparison is by address, so declarationOf must return the entry inside the same
        // table, not a copy.
        EXPECT_EQ(declarationOf(d.id), &d) << d.name;
        EXPECT_STREQ(commandName(d.id), d.name);
    }
    // Every id from 1 to kCommandCount-1 needs a declaration; id 0 is None and stays undeclared.
    for (int i = 1; i < kCommandCount; ++i) {
        EXPECT_EQ(declared.count(static_cast<CommandId>(i)), 1U) << i;
    }
    EXPECT_EQ(declarationOf(CommandId::None), nullptr);
    EXPECT_STREQ(commandName(CommandId::None), "None");
    // Count is outside the declared range and gets "?" as its name, while None has a name of its
    // own.
    EXPECT_STREQ(commandName(CommandId::Count), "?");
}

TEST(Declarations, NoTwoCommandsShareAKeyAndEveryKeyRunsItsCommand) {
    // Owners are keyed by modifier and virtual key, so two declarations that list the same chord
    // fail at emplace.
    std::map<std::pair<KeyModifier, int>, CommandId> owner;
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        for (const KeyChord& key : d.keys) {
            EXPECT_TRUE(owner.emplace(std::pair(key.modifier, key.virtualKey), d.id).second)
                << d.name << " " << utf8(keyCaption(key));
            // The chord's modifier is turned back into pressed keys. CtrlShift sets both ctrl and
            // shift, so the tree lookup sees the same state a keyboard would send.
            const ModifierState state{
                .ctrl = key.modifier == KeyModifier::Ctrl || key.modifier == KeyModifier::CtrlShift,
                .shift =
                    key.modifier == KeyModifier::Shift || key.modifier == KeyModifier::CtrlShift,
                .alt = key.modifier == KeyModifier::Alt};
            EXPECT_EQ(treeKeyCommand(key.virtualKey, state), d.id) << d.name;
        }
    }
    std::size_t declaredKeys = 0;
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        declaredKeys += d.keys.size();
    }
    // Every declared key is unique and resolves to its own command, and the sizes match. Together
    // these leave treeKeyBindings no room for a binding that no declaration lists.
    EXPECT_EQ(treeKeyBindings().size(), declaredKeys);
}

TEST(Declarations, KeysAreWrittenAsTheMenusWriteThem) {
    using M = KeyModifier;
    // A plain digit gets the "键" suffix ("1 键"), while other plain keys show only their name
    // ("Del", "↓", "F3"). Modifiers are joined with " + ".
    const std::pair<KeyChord, const char*> cases[] = {
        {{M::None, '1'}, "1 键"},
        {{M::Ctrl, '8'}, "Ctrl + 8"},
        {{M::Alt, '0'}, "Alt + 0"},
        {{M::CtrlShift, 'V'}, "Ctrl + Shift + V"},
        {{M::Ctrl, vk::kReturn}, "Ctrl + Enter"},
        {{M::None, vk::kDelete}, "Del"},
        {{M::Shift, vk::kLeft}, "Shift + ←"},
        {{M::Shift, vk::kRight}, "Shift + →"},
        {{M::Alt, vk::kUp}, "Alt + ↑"},
        {{M::None, vk::kDown}, "↓"},
        {{M::None, vk::kF3}, "F3"},
        {{M::Alt, vk::kF4}, "Alt + F4"},
    };
    for (const auto& [chord, caption] : cases) {
        EXPECT_EQ(utf8(keyCaption(chord)), caption);
    }
}

// A menu item's key text is its declared key, never typed again: the tree's key when the tree
// has one for it, else a key the menu names for another's reason (the tree view's arrows, the
// platform's Alt + F4), which then is no key of this command in the tree.
TEST(Declarations, EveryMenuItemsKeyTextIsItsDeclaredKey) {
    std::function<void(const MenuEntry&)> walk = [&](const MenuEntry& menu) {
        for (const MenuEntry& e : menu.children) {
            // The walk recurses into submenus before the type check, so submenu rows are skipped
            // only after their items have been checked.
            if (e.type == MenuEntry::Type::Submenu) {
                walk(e);
            }
            if (e.type != MenuEntry::Type::Command) {
                continue;
            }
            const CommandDeclaration* d = declarationOf(e.command);
            ASSERT_NE(d, nullptr) << utf8(e.caption);
            EXPECT_TRUE(d->inMenu);
            EXPECT_EQ(e.icon, d->icon);
            EXPECT_EQ(e.checkable, d->checkable);
            // Without a key gap, the caption is exactly the label. With a gap, the caption is the
            // label, then *keyGap spaces, then keyCaption of menuKey(); the copy item, for
            // example, ends in "Ctrl + C".
            if (!d->keyGap) {
                EXPECT_EQ(e.caption, d->label);
                continue;
            }
            const std::optional<KeyChord> key = d->menuKey();
            ASSERT_TRUE(key.has_value()) << d->name;
            EXPECT_EQ(e.caption, d->label + std::string(static_cast<std::size_t>(*d->keyGap), ' ') +
                                     keyCaption(*key));
            // A key that is only shown in the menu belongs to a command with no tree keys.
            // Otherwise the shown key must be the command's first declared key.
            if (d->shownKey) {
                EXPECT_TRUE(d->keys.empty()) << d->name;
            } else {
                EXPECT_EQ(*key, d->keys.front()) << d->name;
            }
        }
    };
    walk(fileMenu());
    // Every command that has a menu item is in the menu, once.
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        // This makes inMenu and the presence of a menu item agree both ways.
        EXPECT_EQ(findMenuEntry(d.id) != nullptr, d.inMenu) << d.name;
    }
}

TEST(Declarations, EveryUndoStepWritesAndHasANameOfItsOwn) {
    std::set<std::string> steps;
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        // Commands with an empty undo step are skipped. A non-empty step requires writes and a
        // step name no other command uses.
        if (d.undoStep.empty()) {
            continue;
        }
        EXPECT_TRUE(d.writes) << d.name;
        EXPECT_TRUE(steps.insert(d.undoStep).second) << d.name;
    }
    // What only reads, moves the selection or changes the window makes no step and is never
    // refused.
    for (const CommandId id :
         {CommandId::CopyCode, CommandId::GoToParent, CommandId::FindNext, CommandId::About,
          CommandId::KeepOnTop, CommandId::ClipCopy, CommandId::ChooseQuickFindHit}) {
        EXPECT_FALSE(declarationOf(id)->writes) << commandName(id);
        EXPECT_TRUE(declarationOf(id)->undoStep.empty()) << commandName(id);
    }
}

// In a library opened read-only every command declared as writing is refused with the status
// bar's word before it asks or changes anything.
TEST(Declarations, EveryWritingCommandIsRefusedInALibraryOpenedReadOnly) {
    codelark::testing::AppSessionFixture fixture;
    {
        // The first session adds two nodes, the second with code, and closes down so both are
        // stored before the read-only start. The library Command object lives only for the two
        // adds and is released before closeDown.
        auto session = fixture.open();
        {
            CodeLibrary& library = session->library();
            CodeLibrary::Command command(library);
            library.addNode(0, gb("夹"), 0);
            library.addNode(1, gb("甲"), 2, gb(".子程序 甲\r\n"));
        }
        session->closeDown(fixture.window.layout);
    }
    ProgramPaths paths = pathsIn(fixture.dir.path());
    paths.readOnly = true;
    AppSession session(paths, fixture.ui, fixture.window);
    session.openLibraryAtStart();
    ASSERT_TRUE(session.store().isReadOnly());
    // The clipboard holds code, so paste commands have something to insert and must still be
    // refused.
    fixture.ui.clipboard = gb(".子程序 贴\r\n");
    int writing = 0;
    for (const CommandDeclaration& d : commandDeclarations().commands()) {
        if (!d.writes) {
            continue;
        }
        SCOPED_TRACE(d.name);
        ++writing;
        // Node 2 is reselected and the outputs are cleared before each command, so each command is
        // judged on its own run.
        session.tree().select(2);
        const std::string before = codelark::testing::dumpTree(session.library());
        fixture.ui.statusTexts[2].clear();
        fixture.ui.messages.clear();
        fixture.ui.questions.clear();
        // The item and text arguments let renaming and other item-based commands reach their write
        // step if the refusal were missing.
        session.runCommand(d.id, {.item = 2, .text = gb("改名")});
        // The refusal appears only as status slot 2's text. No message box or question may appear,
        // and the dumped tree must be unchanged.
        EXPECT_EQ(fixture.ui.statusTexts[2], readOnlyRefusalText());
        EXPECT_TRUE(fixture.ui.messages.empty());
        EXPECT_TRUE(fixture.ui.questions.empty());
        EXPECT_EQ(codelark::testing::dumpTree(session.library()), before);
    }
    // This guards against a declaration table with no writing commands, which would make the loop
    // pass without checking anything.
    EXPECT_GT(writing, 0);
}

}  // namespace
}  // namespace codelark::app
