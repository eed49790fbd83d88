// Patterns that make a backtracking matcher run for ages, searched through "find next" over a
// library of long "aaa...c" texts: every search ends, a pattern that matches nothing reports so
// and returns to the top node, and one that does match still finds its node.

#include <string>
#include <vector>

#include "library/node_kind.h"
#include "search/find_options.h"
#include "tests/acceptance/acceptance_fixture.h"

namespace codelark::testing {
namespace {

using app::CommandId;

class CatastrophicPatterns : public AcceptanceTest {
protected:
    CatastrophicPatterns() {
        // Names of 60 'a' and a 'c', codes of growing length, none holding a 'b' or a '.'.
        for (std::size_t length : {30u, 5'000u, 100'000u}) {
            CodeLibrary::Command command(session->library());
            session->library().addNode(0, std::string(60, 'a') + "c", kSubroutine,
                                       std::string(length, 'a') + "c");
        }
    }
};

struct PatternCase {
    const char* pattern;
    int mode;
    int target;
    bool multiline;
    int hit;  // the item found, or -1 when nothing matches
};

TEST_F(CatastrophicPatterns, EverySearchEndsWithTheSpecifiedResult) {
    using namespace search;
    const std::vector<PatternCase> cases = {
        {"(a+)+$", kSearchRegex, kSearchCode, false, -1},
        {"(a+)+$", kSearchRegex, kSearchNamesAndCode, true, -1},
        {"(a|aa)+b", kSearchRegex, kSearchCode, false, -1},
        {"(a|aa)+b", kSearchRegex, kSearchNames, false, -1},
        {"(.*a){20}b", kSearchRegex, kSearchCode, false, -1},
        {"(.*a){20}", kSearchRegex, kSearchCode, false, 1},
        {"(.*a){20}", kSearchRegex, kSearchNamesAndCode, true, 1},
        {"(a+)+$", kSearchWildcard, kSearchCode, false, -1},
        {"(a|aa)+b", kSearchWildcard, kSearchNamesAndCode, false, -1},
        {"(.*a){20}", kSearchWildcard, kSearchCode, false, -1},  // the dot is literal here
        {"*a*a*a*a*a*a*a*a*a*a*a*a*b", kSearchWildcard, kSearchCode, false, -1},
        {"*a*a*a*a*a*a*a*a*a*a*a*a*b", kSearchWildcard, kSearchNamesAndCode, true, -1},
    };
    const std::string nothingFound = gb("查找完毕，没有发现目标！程序将返回顶级父节点。");
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " mode " + std::to_string(c.mode) + " target " +
                     std::to_string(c.target));
        FindOptions& options = session->findOptions();
        options.searchText = c.pattern;
        options.mode = c.mode;
        options.target = c.target;
        options.multiline = c.multiline;
        session->tree().select(0);
        ui.messages.clear();
        ui.questions.clear();
        ui.statusTexts[2].clear();

        run(CommandId::FindNext);

        if (c.hit < 0) {
            std::vector<std::string> shown;
            for (const auto& m : ui.messages) {
                shown.push_back(m.text);
                EXPECT_EQ(m.icon, MessageIcon::Information);
            }
            for (const auto& q : ui.questions) {
                shown.push_back(q.text);
                EXPECT_EQ(q.icon, MessageIcon::Information);
            }
            EXPECT_EQ(shown, std::vector<std::string>{nothingFound});
            EXPECT_EQ(session->tree().selected(), 0);
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_TRUE(ui.questions.empty());
            EXPECT_EQ(session->tree().selected(), c.hit);
            EXPECT_EQ(ui.statusTexts[2], gb("在第 ") + std::to_string(c.hit + 1) + gb(" 条找到：") +
                                             session->tree().text(c.hit));
        }
    }
}

}  // namespace
}  // namespace codelark::testing
