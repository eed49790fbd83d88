// What git's merge leaves in a file changed on both sides, told apart into the two whole texts:
// the marker lengths git uses, the base section of diff3, Windows line ends, several blocks,
// and texts whose markers do not form a block (which are no merge's and stay as they are).
#include <gtest/gtest.h>

#include "sync/merge_conflict.h"

namespace codelark::testing {
namespace {

struct MergeCase {
    const char* what;
    std::string text;
    bool conflict;
    std::string ours;
    std::string theirs;
};

TEST(MergeConflict, EachSideIsWholeAndNoMarkerRemains) {
    const std::vector<MergeCase> cases = {
        {"one block", "a\n<<<<<<< HEAD\nours\n=======\ntheirs\n>>>>>>> 1a2b\nz\n", true,
         "a\nours\nz\n", "a\ntheirs\nz\n"},
        {"a rename's longer markers",
         "a\n<<<<<<<< HEAD:beta.e.txt\nB\n========\nA\n>>>>>>>> 9f:alpha.e.txt\nz\n", true,
         "a\nB\nz\n", "a\nA\nz\n"},
        {"diff3 with the base",
         "<<<<<<< ours\nO\n||||||| base\nbase line\n=======\nT\n>>>>>>> theirs\n", true, "O\n",
         "T\n"},
        {"Windows line ends", "x\r\n<<<<<<< HEAD\r\nO\r\n=======\r\nT\r\n>>>>>>> b\r\ny\r\n", true,
         "x\r\nO\r\ny\r\n", "x\r\nT\r\ny\r\n"},
        {"two blocks, one side empty",
         "<<<<<<< HEAD\n1\n=======\n>>>>>>> b\nmid\n<<<<<<< HEAD\n2\n=======\n3\n>>>>>>> b\n", true,
         "1\nmid\n2\n", "mid\n3\n"},
        {"a shorter run inside is text", "<<<<<<<< HEAD\n=======\n========\nT\n>>>>>>>> b\n", true,
         "=======\n", "T\n"},
        {"no closing marker", "<<<<<<< HEAD\nO\n=======\nT\n", false, "", ""},
        {"no separator", "<<<<<<< HEAD\nO\n>>>>>>> b\n", false, "", ""},
        {"six is no marker", "<<<<<< HEAD\nO\n======\nT\n>>>>>> b\n", false, "", ""},
        {"a marker glued to text", "<<<<<<<HEAD\nO\n=======\nT\n>>>>>>> b\n", false, "", ""},
        {"plain code", ".子程序 a\r\n' a <<<<<<< in a comment\r\n", false, "", ""},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<sync::MergeSides> sides = sync::splitMergeConflict(c.text);
        ASSERT_EQ(sides.has_value(), c.conflict);
        if (sides) {
            EXPECT_EQ(sides->ours, c.ours);
            EXPECT_EQ(sides->theirs, c.theirs);
        }
    }
}

}  // namespace
}  // namespace codelark::testing
