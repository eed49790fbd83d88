// Names far beyond the name field's 100 bytes, and every tree command on a library that holds
// nothing but its root, with the root or nothing selected.

#include <string>
#include <vector>

#include "library/node_kind.h"
#include "tests/acceptance/acceptance_fixture.h"

namespace codelark::testing {
namespace {

using app::CommandId;

// label names the case in the trace, and kept is what a reopened library reads after the store
// cuts the name to fit its 100-byte field.
struct LongName {
    const char* label;
    std::string name;  // 10,000 bytes or so
    std::string kept;  // what the record keeps
};

std::vector<LongName> longNames() {
    std::string chinese = "x";
    std::string kept = "x";
    // Each "汉" takes 2 bytes in GB18030, so "x" plus 49 of them makes 99 bytes; a 50th would reach
    // 101, so the cut falls before it.
    for (int i = 0; i < 5'000; ++i) {
        chinese += gb("汉");
        if (i < 49) {
            kept += gb("汉");
        }
    }
    std::string fourByte = "ab";
    std::string keptFour = "ab";
    for (int i = 0; i < 2'500; ++i) {
        fourByte += gb("😀");
        // Each emoji takes 4 bytes, so "ab" plus 24 of them makes 98 bytes; a 25th would reach
        // 102.
        if (i < 24) {
            keptFour += gb("😀");
        }
    }
    return {
        {"ASCII", std::string(10'000, 'n'), std::string(100, 'n')},
        {"two-byte characters cut in the middle", chinese, kept},        // 99 bytes
        {"four-byte characters cut in the middle", fourByte, keptFour},  // 98 bytes
    };
}

class LongNames : public AcceptanceTest {};

// Every case adds a new subroutine under the root. Reading the name again after selecting the root
// shows the tree keeps the full name once the selection leaves the item, while the reopened store
// holds the cut.
TEST_F(LongNames, RenameShowsTheNameInFullAndTheRecordKeepsACutAtACharacter) {
    int item = 0;
    for (const LongName& c : longNames()) {
        SCOPED_TRACE(c.label);
        session->tree().select(0);
        run(CommandId::NewSubroutine);
        item = session->tree().selected();
        ASSERT_GT(item, 0);
        session->runCommand(app::CommandId::RenameNode, {.item = item, .text = c.name});
        EXPECT_EQ(session->tree().text(item), c.name);
        session->tree().select(0);
        EXPECT_EQ(session->tree().text(item), c.name);
        EXPECT_EQ(reopen()->tree.text(item), c.kept);
    }
}

// The name comes from the declaration's first line, after ".子程序 ". The reopened library keeps the
// code field in full even though the name is cut.
TEST_F(LongNames, PastedDeclarationShowsTheNameInFullAndReloadsCut) {
    for (const LongName& c : longNames()) {
        SCOPED_TRACE(c.label);
        session->tree().select(0);
        const std::string code = gb(".子程序 ") + c.name + gb(", 整数型\r\n返回 (1)\r\n");
        ui.clipboard = code;
        run(CommandId::PasteAsNewAuto);
        const int item = session->tree().selected();
        ASSERT_GT(item, 0);
        EXPECT_EQ(session->tree().text(item), c.name);
        auto again = reopen();
        EXPECT_EQ(again->tree.text(item), c.kept);
        EXPECT_EQ(again->library.readItemField(item, kFieldCode), code);
    }
}

// --- Every tree command on the root alone --------------------------------------------------------

std::vector<CommandId> treeCommands() {
    // Each node kind contributes its new, convert and paste-as commands, and the fixed commands
    // follow.
    std::vector<CommandId> commands;
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        commands.push_back(app::newNodeCommand(kind));
        commands.push_back(app::convertCommand(kind));
        commands.push_back(app::pasteAsCommand(kind));
    }
    for (CommandId c : {CommandId::CopyCode,
                        CommandId::PasteCode,
                        CommandId::PasteAsNewAuto,
                        CommandId::BatchPasteSubroutines,
                        CommandId::BatchPasteDllCommands,
                        CommandId::BatchPasteDataTypes,
                        CommandId::DeleteNode,
                        CommandId::GoToParent,
                        CommandId::GoToPreviousSibling,
                        CommandId::GoToNextSibling,
                        CommandId::GoToFirst,
                        CommandId::GoToLast,
                        CommandId::GoToPrevious,
                        CommandId::GoToNext,
                        CommandId::MoveLeft,
                        CommandId::MoveRight,
                        CommandId::MoveUp,
                        CommandId::MoveDown,
                        CommandId::EditRemark,
                        CommandId::AddToClipArea,
                        CommandId::AddNodeToClipArea,
                        CommandId::Find,
                        CommandId::FindNext}) {
        commands.push_back(c);
    }
    return commands;
}

/// A fresh library for each command, so one command's effect never hides another's.
struct EmptyLibrary : AppSessionFixture {
    std::unique_ptr<app::AppSession> session = start();
};

// Both the root selected (0) and nothing selected (-1) are tried. Only new-node commands add a
// record and a tree item; the root has no record but counts as the one item.
TEST(EmptyLibraryCommands, NothingCrashesAndOnlyNewNodesWriteARecord) {
    for (const int selected : {0, -1}) {
        for (CommandId command : treeCommands()) {
            SCOPED_TRACE(std::string(app::commandName(command)) + " with selection " +
                         std::to_string(selected));
            EmptyLibrary lib;
            lib.session->tree().select(selected);
            // Clearing the fake interface's records first means that only what this command shows
            // gets compared.
            lib.ui.messages.clear();
            lib.ui.questions.clear();
            lib.ui.statusTexts[2].clear();
            EXPECT_TRUE(lib.session->commands().run(command));

            const bool creates = app::newNodeKindOf(command) >= 0;
            EXPECT_EQ(lib.session->store().recordCount(), creates ? 1 : 0);
            EXPECT_EQ(lib.session->tree().count(), creates ? 2 : 1);

            // Messages and questions are compared as one list. On an empty library, the only
            // expected dialog is the question asked when deleting the selected root; deleting with
            // nothing selected shows nothing.
            std::vector<std::string> shown;
            for (const auto& m : lib.ui.messages) {
                shown.push_back(utf8(m.text));
            }
            for (const auto& q : lib.ui.questions) {
                shown.push_back(utf8(q.text));
            }
            std::vector<std::string> expected;
            std::string status;
            // Paste commands report the empty clipboard in status field 2 instead of in a dialog.
            // Other commands leave that field unchecked.
            if (app::pasteAsKindOf(command) >= 0 || command == CommandId::PasteAsNewAuto) {
                status = "剪辑板为空，不能粘贴为新建项目！";
            } else if (command == CommandId::BatchPasteSubroutines ||
                       command == CommandId::BatchPasteDllCommands ||
                       command == CommandId::BatchPasteDataTypes) {
                status = "剪辑板为空，不能批量粘贴！";
            } else if (command == CommandId::DeleteNode && selected == 0) {
                expected = {
                    "这是一个顶级父节点，是不允许删除的，如果继续删除操作则将清空全部子节点，"
                    "您确定要这样做吗？"};
            }
            EXPECT_EQ(shown, expected);
            if (!status.empty()) {
                EXPECT_EQ(utf8(lib.ui.statusTexts[2]), status);
            }
        }
    }
}

}  // namespace
}  // namespace codelark::testing
