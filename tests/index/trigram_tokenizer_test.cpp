// The trigram tables' tokenizer: which trigrams a text yields (each once, ASCII letters folded,
// nothing else folded, characters of any length kept whole), and that a table declared with it
// finds, through MATCH, the rows that hold a text in any ASCII case.
#include "index/trigram_tokenizer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/sqlite_statement.h"

namespace codelark::index {
namespace {

// One tokenizer case. `what` labels a failure, and `trigrams` lists the distinct trigrams expected
// from `utf8` in the order they first appear. The vectors are compared whole, so "取A文件" must give
// "取a文" before "a文件", which is not byte order.
struct Case {
    const char* what;
    std::string utf8;
    std::vector<std::string> trigrams;
};

// A text of n characters gives at most n - 2 trigrams, so texts under three characters give none.
// Bytes that do not form a whole sequence still count: a stray continuation byte is one character,
// and the cut pair in "ab\xE5\x8F" is two characters, giving two trigrams.
const Case kCases[] = {
    {"empty", "", {}},
    {"one character", "a", {}},
    {"two characters", "取文", {}},
    {"exactly three", "abc", {"abc"}},
    {"ASCII folded", "AbCd", {"abc", "bcd"}},
    {"repeats given once", "abcabcabc", {"abc", "bca", "cab"}},
    {"case variants are one trigram", "ABCabc", {"abc", "bca", "cab"}},
    {"CJK kept whole", "取文件名", {"取文件", "文件名"}},
    {"mixed Chinese and ASCII", "取A文件", {"取a文", "a文件"}},
    {"full-width letters are not folded", "ＡＢＣａｂｃ", {"ＡＢＣ", "ＢＣａ", "Ｃａｂ", "ａｂｃ"}},
    {"other scripts are not folded", "ÄÖÜäöü", {"ÄÖÜ", "ÖÜä", "Üäö", "äöü"}},
    {"four-byte characters", "a😀b😀", {"a😀b", "😀b😀"}},
    {"line ends and spaces count", "a\r\nb", {"a\r\n", "\r\nb"}},
    {"a stray continuation byte is a character",
     "a\x80"
     "bc",
     {"a\x80"
      "b",
      "\x80"
      "bc"}},
    {"a cut sequence is one character a byte", "ab\xE5\x8F", {"ab\xE5", "b\xE5\x8F"}},
};

TEST(TrigramTokenizerTest, TextsYieldTheirDistinctFoldedTrigrams) {
    for (const Case& c : kCases) {
        EXPECT_EQ(distinctTrigrams(c.utf8), c.trigrams) << c.what;
    }
}

// Sorting and finding no equal neighbours shows that each trigram appears once. "get" shows that
// "Get" was folded, and " 36" shows that the last number ending is there with its blank.
TEST(TrigramTokenizerTest, LongTextsYieldEachTrigramOnce) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "取文件名 GetWindowText ";
        text += std::to_string(i % 37);
    }
    const std::vector<std::string> grams = distinctTrigrams(text);
    std::vector<std::string> sorted = grams;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), "get"), sorted.end());
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), " 36"), sorted.end());
}

// The open's result is not checked here, so each test asserts the connection before use.
sqlite::Connection inMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    return sqlite::Connection(raw);
}

// Returns the matching rowids in ascending order. The double quotes make FTS5 read the phrase as
// one string, so blanks or brackets in it are not taken as query syntax.
std::vector<std::int64_t> matches(sqlite3* db, const std::string& phrase) {
    sqlite::Statement query(db, "SELECT rowid FROM g WHERE g MATCH ?1 ORDER BY rowid");
    query.bindText(1, "\"" + phrase + "\"");
    std::vector<std::int64_t> out;
    while (query.step()) {
        out.push_back(query.columnInt(0));
    }
    return out;
}

TEST(TrigramTokenizerTest, ATableDeclaredWithItMatchesInAnyAsciiCase) {
    sqlite::Connection db = inMemory();
    ASSERT_TRUE(db);
    ASSERT_TRUE(registerTrigramTokenizer(db.get()));
    // content='' keeps only the index without a copy of the text, and detail=none drops positions.
    ASSERT_TRUE(sqlite::exec(db.get(), (std::string("CREATE VIRTUAL TABLE g USING fts5(t, "
                                                    "content='', detail=none, tokenize='") +
                                        kTrigramTokenizer + "')")
                                           .c_str()));
    const char* const rows[] = {"SendMessageA (hWnd)", "取文件名 ＡＢＣ", "sendmessagea", "abc"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(sqlite::Statement(db.get(), "INSERT INTO g(rowid, t) VALUES(?1, ?2)")
                        .bind(1, static_cast<std::int64_t>(i + 1))
                        .bindBlob(2, rows[i])
                        .run());
    }
    // "SEN" finds both spellings of sendmessagea because ASCII letters are folded. "ＡＢＣ" and "ABC"
    // each find only their own row, and "ｓｅｎ" finds nothing, since other letters are not folded.
    EXPECT_EQ(matches(db.get(), "SEN"), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(matches(db.get(), "文件名"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(matches(db.get(), "ＡＢＣ"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(matches(db.get(), "ABC"), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(matches(db.get(), "ｓｅｎ"), (std::vector<std::int64_t>{}));
    // Deleting tokenizes the old text again: the row leaves every trigram's list.
    ASSERT_TRUE(sqlite::Statement(db.get(), "INSERT INTO g(g, rowid, t) VALUES('delete', 3, ?1)")
                    .bindBlob(1, rows[2])
                    .run());
    EXPECT_EQ(matches(db.get(), "sen"), (std::vector<std::int64_t>{1}));
}

// Without registerTrigramTokenizer on this connection, the tokenizer's name is unknown, so
// declaring the table fails.
TEST(TrigramTokenizerTest, AConnectionWithoutItCannotReadTheTables) {
    sqlite::Connection db = inMemory();
    ASSERT_TRUE(db);
    EXPECT_FALSE(sqlite::exec(db.get(), (std::string("CREATE VIRTUAL TABLE g USING fts5(t, "
                                                     "tokenize='") +
                                         kTrigramTokenizer + "')")
                                            .c_str()));
}

}  // namespace
}  // namespace codelark::index
