// The gram tables' tokenizer: which grams a text yields (pairs of characters beyond ASCII, three
// characters elsewhere, each once, ASCII letters folded, nothing else folded, characters of any
// length kept whole), the queries built from them, and that a table declared with it finds,
// through MATCH, the rows that hold a text in any ASCII case.
#include "index/gram_tokenizer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/sqlite_statement.h"

namespace codelark::index {
namespace {

// One text and the grams distinctGrams must return for it. The vectors are compared whole, so
// order counts. The cases show that order is the order in which each gram first appears: for 取A文件
// the expected 取a文 comes before a文件, although it sorts after it by byte.
struct Case {
    const char* what;
    std::string utf8;
    std::vector<std::string> grams;
};

// A gram starts at each character. It is two characters when that character and the next are both
// beyond ASCII, three otherwise, and none when too few remain. In 取文ab, 取文 is a pair, 文ab takes
// three because a is ASCII, and ab gives nothing.
const Case kCases[] = {
    {"empty", "", {}},
    {"one character", "a", {}},
    {"two ASCII characters", "ab", {}},
    {"two Chinese characters", "取文", {"取文"}},
    {"exactly three", "abc", {"abc"}},
    {"ASCII folded", "AbCd", {"abc", "bcd"}},
    {"repeats given once", "abcabcabc", {"abc", "bca", "cab"}},
    {"case variants are one gram", "ABCabc", {"abc", "bca", "cab"}},
    {"Chinese in pairs", "取文件名", {"取文", "文件", "件名"}},
    {"mixed Chinese and ASCII", "取A文件", {"取a文", "a文件", "文件"}},
    {"ASCII then Chinese", "ab取文", {"ab取", "b取文", "取文"}},
    {"Chinese then ASCII", "取文ab", {"取文", "文ab"}},
    {"full-width letters are not folded", "ＡＢａ", {"ＡＢ", "Ｂａ"}},
    {"other scripts are not folded", "ÄÖäö", {"ÄÖ", "Öä", "äö"}},
    {"four-byte characters", "a😀b😀", {"a😀b", "😀b😀"}},
    {"line ends and spaces count", "a\r\nb", {"a\r\n", "\r\nb"}},
    {"a stray continuation byte is a character",
     "a\x80"
     "bc",
     {"a\x80"
      "b",
      "\x80"
      "bc"}},
    {"a cut sequence is one character a byte", "ab\xE5\x8F", {"ab\xE5", "b\xE5\x8F", "\xE5\x8F"}},
};

TEST(GramTokenizerTest, TextsYieldTheirDistinctFoldedGrams) {
    for (const Case& c : kCases) {
        EXPECT_EQ(distinctGrams(c.utf8), c.grams) << c.what;
    }
}

// Every gram of a query is a gram of each text that holds the query.
TEST(GramTokenizerTest, ATextHoldsEveryGramOfItsSubstrings) {
    const std::string text = "取A文件名 GetWindowText(hWnd, 77) ＋ 路径ab取";
    const std::vector<std::string> all = distinctGrams(text);
    std::vector<std::size_t> boundaries;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        // A boundary is every byte whose top two bits are not 10, so no UTF-8 continuation byte,
        // plus the end. Each substring below therefore begins and ends on whole characters.
        if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            boundaries.push_back(at);
        }
    }
    // Both loops run over every pair of boundaries, so single characters and the whole text are
    // checked as well.
    for (const std::size_t from : boundaries) {
        for (const std::size_t to : boundaries) {
            if (to <= from) {
                continue;
            }
            for (const std::string& gram : distinctGrams(text.substr(from, to - from))) {
                EXPECT_NE(std::find(all.begin(), all.end(), gram), all.end())
                    << gram << " of " << text.substr(from, to - from);
            }
        }
    }
}

struct QueryCase {
    const char* utf8;
    std::size_t most;
    const char* query;
};

// Under three characters the query is empty even when a gram exists, as for 取文. Terms are sorted
// by byte and joined by AND, and a quote inside a gram is doubled: say "hi" keeps say,
// space-quote-h and hi-quote out of its six grams. NoSuchWord keeps four of its eight grams, nos,
// uch, wor and ord, which between them span every character; with most at 2, nos and ord stay.
const QueryCase kQueries[] = {
    {"ab", 16, ""},
    {"取文", 16, ""},
    {"abc", 16, "\"abc\""},
    {"取文件", 16, "\"取文\" AND \"文件\""},
    {"NoSuchWord", 16, "\"nos\" AND \"ord\" AND \"uch\" AND \"wor\""},
    {"NoSuchWord", 2, "\"nos\" AND \"ord\""},
    {"取A文件", 16, "\"取a文\" AND \"文件\""},
    {"文件a", 16, "\"文件\""},
    {"say \"hi\"", 16, "\" \"\"h\" AND \"hi\"\"\" AND \"say\""},
};

TEST(GramTokenizerTest, QueriesQuoteGramsSideBySide) {
    for (const QueryCase& c : kQueries) {
        EXPECT_EQ(gramQuery(c.utf8, c.most), c.query) << c.utf8 << " " << c.most;
    }
}

// 5000 rounds of the same words, each followed by a number from 0 to 36, make a text of about 140
// KB whose grams repeat many times. Sorting a copy puts any duplicates side by side, where
// adjacent_find would find them.
TEST(GramTokenizerTest, LongTextsYieldEachGramOnce) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "取文件名 GetWindowText ";
        text += std::to_string(i % 37);
    }
    const std::vector<std::string> grams = distinctGrams(text);
    std::vector<std::string> sorted = grams;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // get comes from GetWindowText folded to lower case, and " 36" from the space before the
    // largest number a round appends.
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), "get"), sorted.end());
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), " 36"), sorted.end());
}

// Each call opens its own empty in-memory database, so tables made in one test are not seen by
// another.
sqlite::Connection inMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    return sqlite::Connection(raw);
}

// Rows whose grams hold every term of the text's query, in rowid order. The text is turned here
// into a query of at most 16 grams, so callers pass plain text.
std::vector<std::int64_t> matches(sqlite3* db, const std::string& text) {
    sqlite::Statement query(db, "SELECT rowid FROM g WHERE g MATCH ?1 ORDER BY rowid");
    query.bindText(1, gramQuery(text, 16));
    std::vector<std::int64_t> out;
    while (query.step()) {
        out.push_back(query.columnInt(0));
    }
    return out;
}

TEST(GramTokenizerTest, ATableDeclaredWithItMatchesInAnyAsciiCase) {
    sqlite::Connection db = inMemory();
    ASSERT_TRUE(db);
    ASSERT_TRUE(registerGramTokenizer(db.get()));
    // With content='' the table keeps only its index, not the texts, and with detail=none it keeps
    // no positions. A match therefore means every queried gram occurs somewhere in the row, not
    // that the grams sit side by side.
    ASSERT_TRUE(sqlite::exec(db.get(), (std::string("CREATE VIRTUAL TABLE g USING fts5(t, "
                                                    "content='', detail=none, tokenize='") +
                                        kGramTokenizer + "')")
                                           .c_str()));
    const char* const rows[] = {"SendMessageA (hWnd)", "取文件名 ＡＢＣ", "sendmessagea", "abc",
                                "文件路径"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Rows take ids 1 to 5 in the order of rows, and the expected lists below use those ids.
        ASSERT_TRUE(sqlite::Statement(db.get(), "INSERT INTO g(rowid, t) VALUES(?1, ?2)")
                        .bind(1, static_cast<std::int64_t>(i + 1))
                        .bindBlob(2, rows[i])
                        .run());
    }
    EXPECT_EQ(matches(db.get(), "SEN"), (std::vector<std::int64_t>{1, 3}));
    // 文件名 asks for 文件 and 件名. Row 5, 文件路径, holds the first but not the second, so only row 2
    // matches.
    EXPECT_EQ(matches(db.get(), "文件名"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(matches(db.get(), "A文件"), (std::vector<std::int64_t>{}));
    EXPECT_EQ(matches(db.get(), "文件"), (std::vector<std::int64_t>{}));  // fewer than three
    EXPECT_EQ(matches(db.get(), "取文件"), (std::vector<std::int64_t>{2}));
    // Full-width letters are not folded: ＡＢＣ finds only row 2, ABC finds only row 4, and
    // full-width ｓｅｎ finds nothing.
    EXPECT_EQ(matches(db.get(), "ＡＢＣ"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(matches(db.get(), "ABC"), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(matches(db.get(), "ｓｅｎ"), (std::vector<std::int64_t>{}));
    // Deleting tokenizes the old text again: the row leaves every gram's list.
    ASSERT_TRUE(sqlite::Statement(db.get(), "INSERT INTO g(g, rowid, t) VALUES('delete', 3, ?1)")
                    .bindBlob(1, rows[2])
                    .run());
    // sen folds just as SEN did before, and now only row 1 is left.
    EXPECT_EQ(matches(db.get(), "sen"), (std::vector<std::int64_t>{1}));
}

TEST(GramTokenizerTest, AConnectionWithoutItCannotReadTheTables) {
    sqlite::Connection db = inMemory();
    ASSERT_TRUE(db);
    // Without registerGramTokenizer on this connection, the table cannot even be created.
    EXPECT_FALSE(sqlite::exec(db.get(), (std::string("CREATE VIRTUAL TABLE g USING fts5(t, "
                                                     "tokenize='") +
                                         kGramTokenizer + "')")
                                            .c_str()));
}

}  // namespace
}  // namespace codelark::index
