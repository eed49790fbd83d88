/*
 * Checks the cutting of GB18030 text into pieces. splitText cuts the bytes at each occurrence of a
 * separator and is tried on empty text, on leading, adjacent and trailing separators, and on
 * matches that would begin inside a two- or four-byte character. cutBatch turns a module into one
 * named piece per declaration of a chosen sort, dropping the text before the first separator and
 * skipping empty pieces. batchSortInfo gives each sort's separator, node kind and keyword, which
 * cutBatch cuts with.
 */
#include "clipboard/split_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/node_kind.h"
#include "tests/support/gb.h"

namespace codelark::clipboard {
namespace {

using codelark::testing::gb;
using Pieces = std::vector<std::string>;

// A leading separator gives a leading empty piece and adjacent separators an empty piece between
// them, but a trailing separator adds no empty last piece. Empty text gives no pieces, while the
// bare separator gives one empty piece.
TEST(SplitText, CutsAtEverySeparator) {
    const std::string sep = gb(".子程序 ");
    struct Case {
        const char* what;
        std::string text;
        Pieces pieces;
    };
    const std::vector<Case> cases = {
        {"empty text", "", {}},
        {"no separator", gb("甲乙"), {gb("甲乙")}},
        {"text before the first separator",
         gb("头.子程序 甲.子程序 乙"),
         {gb("头"), gb("甲"), gb("乙")}},
        {"separator at the start", gb(".子程序 甲"), {"", gb("甲")}},
        {"adjacent separators", gb("头.子程序 .子程序 乙"), {gb("头"), "", gb("乙")}},
        {"separator at the end", gb("头.子程序 甲.子程序 "), {gb("头"), gb("甲")}},
        {"only the separator", gb(".子程序 "), {""}},
        {"a tab after the keyword does not count", gb("头.子程序\t甲"), {gb("头.子程序\t甲")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(splitText(c.text, sep), c.pieces);
    }
}

TEST(SplitText, NeverCutsInsideACharacter) {
    // "狠汉" is BA DD BA BA: "\xDD\xBA" stands across the two characters.
    EXPECT_EQ(splitText("\xBA\xDD\xBA\xBA", "\xDD\xBA"), Pieces{"\xBA\xDD\xBA\xBA"});
    // The separator bytes occur once as a whole character and once across two characters; only the
    // whole character cuts, leaving two pieces.
    EXPECT_EQ(splitText("\xBA\xDD\xBA\xBA\xBA\xDD", "\xBA\xBA"), (Pieces{"\xBA\xDD", "\xBA\xDD"}));
    // A trail byte that looks like ASCII: "\x81\x40" then "@".
    EXPECT_EQ(splitText("\x81\x40@x", "@"), (Pieces{"\x81\x40", "x"}));
    // U+20000 is 95 32 82 36: its last byte is the digit 6, which must not start a separator.
    const std::string four = gb("\xF0\xA0\x80\x80");
    // The 6 that ends the four-byte character is skipped, so the only cut is at the later 6a.
    // Without a later 6a the text stays whole.
    EXPECT_EQ(splitText(four + "a6ab", "6a"), (Pieces{four + "a", "b"}));
    EXPECT_EQ(splitText(four + "ab", "6a"), Pieces{four + "ab"});
}

// The separator is matched anywhere, even inside a comment line, so the comment's .子程序 丙 starts
// its own piece and cuts 乙's piece short. Everything before the first separator (the 版本 and 程序集
// lines) is dropped, and each piece starts with its separator and runs up to the next one.
TEST(CutBatch, OneNodePerSubroutineOfAModule) {
    const std::string module =
        gb(".版本 2\r\n\r\n.程序集 窗口程序集1\r\n.程序集变量 计数, 整数型\r\n\r\n"
           ".子程序 甲, 整数型\r\n.参数 a, 整数型\r\n返回 (a)\r\n\r\n"
           ".子程序 乙\r\n' 注释里的 .子程序 丙, 也会切开\r\n"
           ".子程序 丁, , 公开\r\n");
    const std::vector<BatchPiece> pieces = cutBatch(module, BatchSort::Subroutine);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].name, gb("甲"));
    EXPECT_EQ(pieces[0].code, gb(".子程序 甲, 整数型\r\n.参数 a, 整数型\r\n返回 (a)\r\n\r\n"));
    EXPECT_EQ(pieces[1].name, gb("乙"));
    EXPECT_EQ(pieces[1].code, gb(".子程序 乙\r\n' 注释里的 "));
    EXPECT_EQ(pieces[2].name, gb("丙"));
    EXPECT_EQ(pieces[2].code, gb(".子程序 丙, 也会切开\r\n"));
    EXPECT_EQ(pieces[3].name, gb("丁"));
    EXPECT_EQ(pieces[3].code, gb(".子程序 丁, , 公开\r\n"));
}

// One declaration gives one piece. The leading text and the empty piece between adjacent
// separators are both skipped, leaving one, and text without the separator, or no text at all,
// gives nothing.
TEST(CutBatch, FirstPieceDroppedEmptyPiecesSkipped) {
    EXPECT_EQ(cutBatch(gb(".子程序 甲\r\n"), BatchSort::Subroutine).size(), 1u);
    EXPECT_EQ(cutBatch(gb("头.子程序 .子程序 乙"), BatchSort::Subroutine).size(), 1u);
    EXPECT_TRUE(cutBatch(gb(".版本 2\r\n.程序集 甲\r\n"), BatchSort::Subroutine).empty());
    EXPECT_TRUE(cutBatch("", BatchSort::DataType).empty());
    // The separator is case-sensitive, unlike the declaration pattern.
    EXPECT_TRUE(cutBatch(gb(".dll命令 a\r\n"), BatchSort::DllCommand).empty());
}

// Other sorts are cut the same way; the indented .参数 and .成员 lines stay in the piece of the
// declaration above them.
TEST(CutBatch, DllCommandsAndDataTypes) {
    const auto dlls = cutBatch(gb(".版本 2\r\n\r\n.DLL命令 取窗口, 整数型, \"user32\"\r\n    .参数 "
                                  "句柄\r\n.DLL命令 置标题\r\n"),
                               BatchSort::DllCommand);
    ASSERT_EQ(dlls.size(), 2u);
    EXPECT_EQ(dlls[0].name, gb("取窗口"));
    EXPECT_EQ(dlls[1].name, gb("置标题"));
    const auto types =
        cutBatch(gb(".数据类型 点, 公开\r\n    .成员 x\r\n.数据类型 线\r\n"), BatchSort::DataType);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].code, gb(".数据类型 点, 公开\r\n    .成员 x\r\n"));
}

// Each separator is its keyword with a leading dot and one trailing space, and each kind is the
// one pasteAsNewNode detects for that declaration.
TEST(BatchSortInfo, SeparatorKindAndKeyword) {
    EXPECT_EQ(batchSortInfo(BatchSort::Subroutine).separator, gb(".子程序 "));
    EXPECT_EQ(batchSortInfo(BatchSort::Subroutine).kind, kSubroutine);
    EXPECT_EQ(batchSortInfo(BatchSort::Subroutine).keyword, gb("子程序"));
    EXPECT_EQ(batchSortInfo(BatchSort::DllCommand).separator, gb(".DLL命令 "));
    EXPECT_EQ(batchSortInfo(BatchSort::DllCommand).kind, kDllCommand);
    EXPECT_EQ(batchSortInfo(BatchSort::DllCommand).keyword, gb("DLL命令"));
    EXPECT_EQ(batchSortInfo(BatchSort::DataType).separator, gb(".数据类型 "));
    EXPECT_EQ(batchSortInfo(BatchSort::DataType).kind, kDataType);
    EXPECT_EQ(batchSortInfo(BatchSort::DataType).keyword, gb("数据类型"));
}

}  // namespace
}  // namespace codelark::clipboard
