// The manual cannot drift from the program: its table of tree keys is the key map (each declared
// command's first key) with each command's menu caption, its table of node kinds says which
// declaration gives which kind as the paste reads them, and its table of files names exactly the
// files the program keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/commands/key_map.h"
#include "app/commands/menu_table.h"
#include "app/commands/tool_bar_table.h"
#include "app/startup/program_paths.h"
#include "index/index_file.h"
#include "language/declaration_parser.h"
#include "library/node_kind.h"
#include "library/startup_backup.h"
#include "sync/sync_base.h"
#include "text/gb_text.h"

namespace codelark::app {
namespace {

using Rows = std::set<std::pair<std::string, std::string>>;

std::string readme() {
    const char* source = std::getenv("CODELARK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/README.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The first two cells of every body row of the table that follows `heading`.
Rows tableAfter(const std::string& text, const std::string& heading) {
    Rows rows;
    std::istringstream lines(text.substr(text.find("\n" + heading + "\n") + 1));
    std::string line;
    std::getline(lines, line);  // the heading
    int tableLine = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("|", 0) != 0) {
            if (tableLine > 0) {
                break;
            }
            continue;
        }
        if (++tableLine <= 2) {
            continue;  // the header and the line under it
        }
        const auto second = line.find('|', 1);
        const auto third = line.find('|', second + 1);
        rows.insert({trimmed(line.substr(1, second - 1)),
                     trimmed(line.substr(second + 1, third - second - 1))});
    }
    return rows;
}

// "&1.新建父夹       1 键" -> "新建父夹"; "&F.查找...        Ctrl + F" -> "查找".
std::string commandName(const std::string& gbCaption) {
    std::string caption = text::toUtf8(gbCaption);
    if (caption.size() > 3 && caption[0] == '&' && caption[2] == '.') {
        caption = caption.substr(3);
    }
    caption = caption.substr(0, caption.find("  "));
    while (!caption.empty() && (caption.back() == '.' || caption.back() == ' ')) {
        caption.pop_back();
    }
    return caption;
}

// The caption path of the entry that runs `command`: "转为 › 父夹" for an item of a submenu.
bool captionPath(const MenuEntry& menu, CommandId command, std::string& path) {
    for (const MenuEntry& entry : menu.children) {
        if (entry.type == MenuEntry::Type::Command && entry.command == command) {
            path = commandName(entry.caption);
            return true;
        }
        if (entry.type == MenuEntry::Type::Submenu && captionPath(entry, command, path)) {
            path = commandName(entry.caption) + " \xE2\x80\xBA " + path;
            return true;
        }
    }
    return false;
}

std::string keyText(const KeyBinding& binding) {
    static const char* const prefixes[] = {"", "Ctrl+", "Shift+", "Alt+", "Ctrl+Shift+"};
    std::string key;
    switch (binding.virtualKey) {
        case vk::kReturn:
            key = "Enter";
            break;
        case vk::kDelete:
            key = "Del";
            break;
        case vk::kLeft:
            key = "\xE2\x86\x90";
            break;
        case vk::kUp:
            key = "\xE2\x86\x91";
            break;
        case vk::kRight:
            key = "\xE2\x86\x92";
            break;
        case vk::kDown:
            key = "\xE2\x86\x93";
            break;
        case vk::kF1:
            key = "F1";
            break;
        case vk::kF3:
            key = "F3";
            break;
        default:
            key = std::string(1, static_cast<char>(binding.virtualKey));
            break;
    }
    return prefixes[static_cast<int>(binding.modifier)] + key;
}

TEST(Readme, TreeKeysAreTheKeyMap) {
    Rows expected;
    const std::string manual = readme();
    for (const KeyBinding& binding : treeKeyBindings()) {
        if (!binding.first) {
            // A further key of a command is named in the text beside the table.
            EXPECT_NE(manual.find(keyText(binding)), std::string::npos) << keyText(binding);
            continue;
        }
        std::string path;
        if (!captionPath(fileMenu(), binding.command, path)) {
            // A command of the tool bar alone is known by its button's hint.
            for (const ToolButtonSpec& button : toolBarButtons()) {
                if (!button.separator && button.command == binding.command) {
                    path = commandName(button.hint);
                    break;
                }
            }
        }
        ASSERT_FALSE(path.empty()) << keyText(binding);
        expected.insert({keyText(binding), path});
    }
    EXPECT_EQ(tableAfter(manual, "## 树的按键"), expected);
}

TEST(Readme, KindsAreTheKindsThePasteGivesEachDeclaration) {
    std::map<int, std::string> declarationOf;
    for (const char* keyword : {"程序集", "子程序", "DLL命令", "常量", "数据类型"}) {
        const std::string declaration = std::string(".") + keyword;
        const language::Declaration read =
            language::parseDeclaration(text::fromUtf8(declaration + " 名称\r\n"), true);
        ASSERT_TRUE(read.found && read.kind) << declaration;
        const int kind = nodeKindOf(*read.kind);
        ASSERT_TRUE(isValidNodeKind(kind)) << declaration;
        declarationOf[kind] = "`" + declaration + "`";
    }
    Rows expected;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        const auto declared = declarationOf.find(kind);
        expected.insert({text::toUtf8(nodeKindName(kind)),
                         declared != declarationOf.end() ? declared->second : "\xE2\x80\x94"});
    }
    EXPECT_EQ(tableAfter(readme(), "## 主窗口"), expected);
}

TEST(Readme, FilesAreTheProgramsFiles) {
    const ProgramPaths paths = pathsIn("/p");
    std::set<std::string> expected;
    for (const auto& path : {paths.storePath, edtPathFor(paths.storePath),
                             edbBackupPathFor(paths.storePath), edtBackupPathFor(paths.storePath),
                             paths.settingsPath, index::IndexFile::pathFor(paths.storePath),
                             sync::syncBasePath(paths.storePath), paths.pagePath, paths.lockPath}) {
        expected.insert("`" + path.filename().string() + "`");
    }
    std::set<std::string> listed;
    for (const auto& row : tableAfter(readme(), "## 文件放在哪里")) {
        listed.insert(row.first);
    }
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace codelark::app
