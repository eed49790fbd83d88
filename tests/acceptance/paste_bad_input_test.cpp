// Clipboard texts no user means to paste: 50 MB of code, NUL bytes, broken GB18030, characters
// outside GBK and lone UTF-16 surrogates. Each is stored byte for byte, read back the same by a
// fresh library, copied out unchanged and shown without a crash.

#include <string>
#include <vector>

#include "library/node_kind.h"
#include "tests/acceptance/acceptance_fixture.h"
#include "text/gb_text.h"

namespace codelark::testing {
namespace {

using app::CommandId;

constexpr std::size_t kBigText = 50u * 1024u * 1024u;

/// One subroutine of about `size` bytes: its declaration, then comment lines.
std::string subroutine(const std::string& name, std::size_t size) {
    std::string text = gb(".子程序 ") + name + gb(", 整数型\r\n");
    const std::string line = "' " + std::string(96, 'x') + "\r\n";
    while (text.size() < size) {
        text += line;
    }
    return text;
}

class BigClipboard : public AcceptanceTest {};

struct PasteCase {
    const char* label;
    CommandId command;
    int kind;  // the kind the new node gets
};

TEST_F(BigClipboard, PasteAsNewNodeStoresFiftyMegabytesByteForByte) {
    const std::string text = subroutine("big", kBigText);
    const std::vector<PasteCase> cases = {
        {"auto", CommandId::PasteAsNewAuto, kSubroutine},
        {"chosen kind", app::pasteAsCommand(kClassModule), kClassModule},
    };
    int item = 0;
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.label);
        session->tree().select(0);
        ui.clipboard = text;
        run(c.command);
        ++item;
        ASSERT_EQ(session->tree().selected(), item);
        EXPECT_EQ(session->tree().image(item), c.kind);
        EXPECT_TRUE(storedCode(item) == text);
    }
    auto again = reopen();
    ASSERT_EQ(again->tree.count(), 3);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(again->library.readItemField(i, kFieldCode) == text) << i;
    }
}

TEST_F(BigClipboard, PasteCodeStoresFiftyMegabytesWhenTheSelectionMoves) {
    ui.clipboard = gb(".子程序 小\r\n");
    run(CommandId::PasteAsNewAuto);
    ASSERT_EQ(session->tree().selected(), 1);

    const std::string text = subroutine("big", kBigText);
    ui.clipboard = text;
    run(CommandId::PasteCode);
    EXPECT_TRUE(ui.code == text);
    session->tree().select(0);
    EXPECT_TRUE(storedCode(1) == text);
    EXPECT_TRUE(reopen()->library.readItemField(1, kFieldCode) == text);

    session->tree().select(1);
    ui.clipboard.clear();
    run(CommandId::CopyCode);
    EXPECT_TRUE(ui.clipboard == text);
}

TEST_F(BigClipboard, BatchPasteOfFiftyMegabytesKeepsEveryByte) {
    constexpr int kPieces = 500;
    std::string text;
    for (int i = 0; i < kPieces; ++i) {
        text += subroutine("s" + std::to_string(i), kBigText / kPieces);
    }
    ui.clipboard = text;
    run(CommandId::BatchPasteSubroutines);
    ASSERT_EQ(session->tree().childCount(0), kPieces);

    auto again = reopen();
    ASSERT_EQ(again->tree.count(), kPieces + 1);
    std::string joined;
    joined.reserve(text.size());
    for (int i = 1; i <= kPieces; ++i) {
        EXPECT_EQ(again->tree.node(i)->text, "s" + std::to_string(i - 1));
        joined += again->library.readItemField(i, kFieldCode);
    }
    EXPECT_TRUE(joined == text);
}

// --- Texts with bytes that are not plain GB18030 text -------------------------------------------

struct OddText {
    const char* label;
    std::string body;  // follows a declaration line
};

std::vector<OddText> oddTexts() {
    using namespace std::string_literals;
    return {
        {"NUL bytes", "a\0b\0\0c\r\n\0"s},
        {"NUL right after the declaration", "\0"s + gb("返回 (1)\r\n")},
        {"invalid pairs", "\x81\x20\x81\x7F\xFF\xFE\x80\r\n"s},
        {"broken four-byte sequence", "\x81\x30\x81\r\n\x81\x30"s},
        {"lone lead byte at the end", gb("返回 (“") + "\x81"},
        {"outside GBK", gb("' 𠀀𪚥😀 € 〇\r\n返回 (“😀”)\r\n")},
    };
}

class OddClipboardText : public AcceptanceTest {
protected:
    /// Pastes `text` as a new node, then checks it in the store, in a fresh library, on the way
    /// back out and on the page.
    void roundTrip(const std::string& text) {
        session->tree().select(0);
        ui.clipboard = text;
        const int before = session->tree().count();
        run(CommandId::PasteAsNewAuto);
        ASSERT_EQ(session->tree().count(), before + 1);
        const int item = session->tree().selected();
        ASSERT_EQ(item, before);
        EXPECT_EQ(storedCode(item), text);
        EXPECT_EQ(ui.code, text);

        ui.clipboard.clear();
        run(CommandId::CopyCode);
        EXPECT_EQ(ui.clipboard, text);

        // The same text through paste-code and a change of selection.
        ui.clipboard = text;
        run(CommandId::PasteCode);
        session->tree().select(0);
        EXPECT_EQ(storedCode(item), text);
        EXPECT_EQ(reopen()->library.readItemField(item, kFieldCode), text);

        session->tree().select(item);
        EXPECT_TRUE(session->publishPage());
        const std::string page = session->renderer().renderForView(text);
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page.find("###"), std::string::npos);
    }
};

TEST_F(OddClipboardText, IsStoredCopiedAndShownUnchanged) {
    for (const OddText& c : oddTexts()) {
        SCOPED_TRACE(c.label);
        roundTrip(gb(".子程序 怪\r\n") + c.body);
    }
}

TEST_F(OddClipboardText, LoneSurrogatesBecomeQuestionMarksAtTheBoundaryAndNothingElseChanges) {
    struct Case {
        const char* label;
        std::u16string utf16;
        std::string expected;  // UTF-8
    };
    const std::vector<Case> cases = {
        {"lone high", u".子程序 甲\r\n\xD800x\r\n", ".子程序 甲\r\n?x\r\n"},
        {"lone low", u".子程序 甲\r\n\xDC00", ".子程序 甲\r\n?"},
        {"reversed pair", u".子程序 甲\r\n\xDE00\xD83D", ".子程序 甲\r\n??"},
        {"pair kept", u".子程序 甲\r\n\xD83D\xDE00\xD800", ".子程序 甲\r\n😀?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = text::fromUtf16(c.utf16);
        EXPECT_EQ(text, gb(c.expected));
        roundTrip(text);
        // Back out through the boundary the same way: the replaced text, not the original.
        EXPECT_EQ(text::toUtf16(ui.clipboard), text::toUtf16(gb(c.expected)));
    }
}

}  // namespace
}  // namespace codelark::testing
