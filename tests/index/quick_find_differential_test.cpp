// Quick find through the search index against a plain scan of every node's name, pinyin, code and
// remark, on random libraries and queries, also while the library changes under the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/pinyin.h"
#include "index/quick_find.h"
#include "index/search_index.h"
#include "tests/index/random_library.h"

namespace codelark::index {
namespace {

using testing::LibraryFixture;
using testing::RandomLibrary;

// Every way of reading a pinyin form: one string per choice of a reading for each bracket.
std::vector<std::string> everyReading(const std::string& spelling) {
    std::vector<std::string> ways = {""};
    for (std::size_t pos = 0; pos < spelling.size();) {
        std::vector<std::string> readings;
        if (spelling[pos] == '(') {
            const std::size_t close = spelling.find(')', pos);
            for (std::size_t start = pos + 1; start <= close;) {
                const std::size_t slash = std::min(spelling.find('/', start), close);
                readings.push_back(spelling.substr(start, slash - start));
                start = slash + 1;
            }
            pos = close + 1;
        } else {
            readings.push_back(spelling.substr(pos++, 1));
        }
        std::vector<std::string> longer;
        for (const std::string& way : ways) {
            for (const std::string& reading : readings) {
                longer.push_back(way + reading);
            }
        }
        ways = std::move(longer);
    }
    return ways;
}

bool someReadingHolds(const std::string& spelling, const std::string& lowerQuery) {
    const std::vector<std::string> ways = everyReading(spelling);
    return std::any_of(ways.begin(), ways.end(), [&](const std::string& way) {
        return way.find(lowerQuery) != std::string::npos;
    });
}

// The hits as the definition reads: best tier of each node, then display order.
std::vector<QuickFindHit> plainScan(LibraryFixture& lib, const std::string& q, int subtreeRoot) {
    std::vector<std::vector<int>> tiers(5);
    const bool pinyinQuery = isPinyinQuery(q);
    const bool namesOnly = characterCount(q) <= 2;
    const int last = lib.tree.lastDescendant(subtreeRoot);
    for (int i = subtreeRoot + 1; i <= last; ++i) {
        const std::string& name = lib.tree.text(i);
        const NamePinyin pinyin = namePinyin(name);
        const std::string lower = text::asciiLower(q);
        if (text::findIgnoringAsciiCase(name, q) == 0) {
            tiers[0].push_back(i);
        } else if (text::findIgnoringAsciiCase(name, q) != text::npos) {
            tiers[1].push_back(i);
        } else if (pinyinQuery && (someReadingHolds(pinyin.initials, lower) ||
                                   someReadingHolds(pinyin.full, lower))) {
            tiers[2].push_back(i);
        } else if (namesOnly) {
            continue;
        } else if (text::findIgnoringAsciiCase(lib.library.readItemField(i, kFieldCode), q) !=
                   text::npos) {
            tiers[3].push_back(i);
        } else if (text::findIgnoringAsciiCase(lib.library.readItemField(i, kFieldRemark), q) !=
                   text::npos) {
            tiers[4].push_back(i);
        }
    }
    std::vector<QuickFindHit> hits;
    for (std::size_t t = 0; t < tiers.size(); ++t) {
        for (const int i : tiers[t]) {
            hits.push_back({i, static_cast<QuickFindTier>(t)});
        }
    }
    return hits;
}

void expectSameAsScan(LibraryFixture& lib, SearchIndex& index, RandomLibrary& random, int queries) {
    for (int k = 0; k < queries; ++k) {
        const std::string q = random.query(lib);
        const int subtree = random.pick(4) == 0 ? random.pick(lib.tree.count()) : 0;
        const auto expected = plainScan(lib, q, subtree);
        // The index must have answered, not left the work to the scan.
        ASSERT_EQ(index.candidates(TextColumn::Code, q).has_value(), characterCount(q) >= 3)
            << testing::utf8(q);
        ASSERT_EQ(quickFind(lib.tree, lib.store, &index, q, subtree), expected)
            << "query " << testing::utf8(q) << " below item " << subtree;
        ASSERT_EQ(quickFind(lib.tree, lib.store, nullptr, q, subtree), expected)
            << "query " << testing::utf8(q) << " without the index";
        // A list cut short holds the first hits and says that more follow.
        const std::size_t most = static_cast<std::size_t>(
            random.pick(static_cast<int>(std::min<std::size_t>(expected.size(), 12)) + 2));
        const std::vector<QuickFindHit> first(
            expected.begin(),
            expected.begin() + static_cast<std::ptrdiff_t>(std::min(most, expected.size())));
        for (SearchIndex* through : {&index, static_cast<SearchIndex*>(nullptr)}) {
            const QuickFindList cut =
                quickFindFirst(lib.tree, lib.store, through, q, subtree, most);
            ASSERT_EQ(cut.hits, first) << "query " << testing::utf8(q) << ", " << most << " rows";
            ASSERT_EQ(cut.more, expected.size() > most) << "query " << testing::utf8(q);
        }
    }
}

TEST(QuickFindDifferentialTest, IndexAnswersLikeAPlainScan) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        LibraryFixture lib;
        RandomLibrary random(seed);
        random.fill(lib, 150);
        SearchIndex index;
        index.attach(lib.store, SearchIndex::Build::AtOnce);
        ASSERT_EQ(index.state(), SearchIndex::State::Ready);
        expectSameAsScan(lib, index, random, 150);
    }
}

TEST(QuickFindDifferentialTest, IndexFollowsEveryWrite) {
    LibraryFixture lib;
    RandomLibrary random(99);
    random.fill(lib, 60);
    SearchIndex index;
    index.attach(lib.store, SearchIndex::Build::AtOnce);
    for (int round = 0; round < 40; ++round) {
        const int item = 1 + random.pick(lib.tree.count() - 1);
        switch (random.pick(5)) {
            case 0:
                lib.library.writeItemField(item, kFieldName, random.words(6));
                lib.tree.setText(item, lib.library.readItemField(item, kFieldName));
                break;
            case 1:
                lib.library.writeItemField(item, kFieldCode, random.code());
                break;
            case 2:
                lib.library.writeItemField(item, kFieldRemark, random.words(8));
                break;
            case 3:
                random.fill(lib, 3);
                break;
            default: {
                CodeLibrary::Command command(lib.library);
                lib.store.markDeleted(lib.tree.value(item));
                lib.tree.remove(item);
                break;
            }
        }
        // The index takes writes over on a thread of its own; it answers once they are in.
        index.waitForBuild();
        ASSERT_EQ(index.state(), SearchIndex::State::Ready);
        expectSameAsScan(lib, index, random, 10);
    }
    // A command that adds many nodes at once (a batch paste): the index's own thread reads them.
    random.fill(lib, 700);
    index.waitForBuild();
    ASSERT_EQ(index.state(), SearchIndex::State::Ready);
    expectSameAsScan(lib, index, random, 40);
    // A purge renumbers the records; the index keys nodes by record id and drops the gone ones.
    lib.store.purgeDeleted();
    lib.library.loadTree();
    index.waitForBuild();
    expectSameAsScan(lib, index, random, 40);
}

}  // namespace
}  // namespace codelark::index
