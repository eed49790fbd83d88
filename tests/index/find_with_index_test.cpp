// The find window's search narrowed down by the search index finds exactly the node the full scan
// finds, for every mode, target and option, from every starting point.
#include <gtest/gtest.h>

#include "index/find_candidates.h"
#include "index/search_index.h"
#include "search/run_search.h"
#include "tests/index/random_library.h"

namespace codelark::index {
namespace {

using testing::gb;
using testing::LibraryFixture;
using testing::RandomLibrary;

// Patterns whose required texts the index can use, and some it cannot.
const char* const kPatterns[] = {
    "取文件", "abc\\d+",    "件名.*程序", "(ab|cd)e", "Ｂ+子程",    "k[sS]e",      "^名称",
    "\\d{2}", "[取文]件名", "程序$",      "a.c",      "((取文))件", "调用?子程序", "Kse",
};

search::FindOptions randomOptions(RandomLibrary& random, LibraryFixture& lib) {
    search::FindOptions o;
    o.target = random.pick(3);
    o.mode = random.pick(3);
    o.caseSensitive = random.pick(2) == 0;
    o.exactMatch = random.pick(4) == 0;
    o.multiline = random.pick(2) == 0;
    o.globalMatch = random.pick(2) == 0;
    if (o.mode == search::kSearchRegex && random.pick(2) == 0) {
        o.searchText = gb(kPatterns[random.pick(static_cast<int>(std::size(kPatterns)))]);
    } else if (o.exactMatch && random.pick(2) == 0) {
        // A whole code text, for exact matching to find something.
        o.searchText = lib.library.readItemField(1 + random.pick(lib.tree.count() - 1), kFieldCode);
    } else {
        o.searchText = random.query(lib);
    }
    return o;
}

TEST(FindWithIndexTest, CandidatesChangeNoResult) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        LibraryFixture lib;
        RandomLibrary random(seed * 31);
        random.fill(lib, 120);
        SearchIndex index;
        index.attach(lib.store, SearchIndex::Build::AtOnce);
        ASSERT_EQ(index.state(), SearchIndex::State::Ready);
        IndexedCandidates candidates(index);
        regex::RegexMatcher matcher;
        for (int k = 0; k < 300; ++k) {
            const search::FindOptions o = randomOptions(random, lib);
            lib.tree.select(random.pick(lib.tree.count() + 1) - 1);
            const int scanned = search::runSearch(o, matcher, lib.tree, lib.store);
            const int narrowed =
                search::runSearch(o, matcher, lib.tree, lib.store, {}, &candidates);
            ASSERT_EQ(narrowed, scanned)
                << "target " << o.target << " mode " << o.mode << " case " << o.caseSensitive
                << " exact " << o.exactMatch << " text " << testing::utf8(o.searchText) << " from "
                << lib.tree.selected();
        }
    }
}

// A hit that runs from the end of the name into the start of the code, short and long.
TEST(FindWithIndexTest, HitsAcrossNameAndCodeAreFound) {
    LibraryFixture lib;
    const std::string longCode(300, 'x');
    lib.add(0, "filler", 2, "nothing here");
    const int shortHit = lib.add(0, "名字ab", 2, "cd后面");
    const int longHit = lib.add(0, std::string(90, 'n') + "yz", 2, longCode);
    SearchIndex index;
    index.attach(lib.store, SearchIndex::Build::AtOnce);
    IndexedCandidates candidates(index);
    regex::RegexMatcher matcher;
    const std::pair<std::string, int> cases[] = {
        {gb("字abcd后"), shortHit},
        {"nnnnyz" + std::string(200, 'x'), longHit},
        {"yzxxx", longHit},
    };
    for (const auto& [text, expected] : cases) {
        search::FindOptions o;
        o.target = search::kSearchNamesAndCode;
        o.searchText = text;
        lib.tree.select(-1);
        EXPECT_EQ(search::runSearch(o, matcher, lib.tree, lib.store, {}, &candidates), expected)
            << testing::utf8(text);
        EXPECT_TRUE(candidates.candidates(o).has_value());
    }
}

}  // namespace
}  // namespace codelark::index
