// The words of a statement as the code editor tells them apart: which characters make names,
// and the blanks and operators between them.
#include "language/name_rules.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace codelark::language::utf8 {
namespace {

struct CharCase {
    std::string_view text;  // UTF-8; the character looked at is the first
    bool name;
    std::size_t blank;
    std::size_t op;
};

TEST(NameRules, EachCharacterIsANamesOrABlankOrAnOperator) {
    const std::vector<CharCase> cases = {
        {"a", true, 0, 0},    {"Z", true, 0, 0},   {"7", true, 0, 0},       {"_", true, 0, 0},
        {"变量", true, 0, 0}, {"ｂ", true, 0, 0},  {" ", false, 1, 0},      {"\t", false, 1, 0},
        {"　x", false, 3, 0}, {"＝", false, 0, 3}, {"≠", false, 0, 3},      {"×", false, 0, 2},
        {"÷", false, 0, 2},   {"％", false, 0, 3}, {"“文本”", false, 0, 0}, {"”", false, 0, 0},
        {"(", false, 0, 0},   {".", false, 0, 0},  {"=", false, 0, 0},      {"'", false, 0, 0},
        {",", false, 0, 0},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNameCharAt(c.text, 0), c.name);
        EXPECT_EQ(blankAt(c.text, 0), c.blank);
        EXPECT_EQ(operatorAt(c.text, 0), c.op);
    }
}

TEST(NameRules, CharactersAreLookedAtWhereTheyStand) {
    const std::string_view text = "甲＝ 乙";
    EXPECT_TRUE(isNameCharAt(text, 0));
    EXPECT_EQ(operatorAt(text, 3), 3u);
    EXPECT_EQ(blankAt(text, 6), 1u);
    EXPECT_TRUE(isNameCharAt(text, 7));
    EXPECT_EQ(blankAt(text, text.size()), 0u);
    EXPECT_EQ(operatorAt(text, text.size()), 0u);
}

}  // namespace
}  // namespace codelark::language::utf8
