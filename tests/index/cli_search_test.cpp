// codelark-cli search: the same hits in the same order as the quick-find box, built from an index
// it makes itself when there is none, with --limit and --json, and clear messages for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "index/index_file.h"
#include "index/quick_find.h"
#include "index/search_index.h"
#include "tests/index/random_library.h"

namespace codelark::index {
namespace {

using testing::gb;
using testing::LibraryFixture;

struct CliRun {
    // Holds the pclose wait status, which is nonzero when the command fails. out collects stdout
    // and stderr together.
    int status = -1;
    std::string out;
};

CliRun runCli(const std::string& arguments) {
    CliRun run;
    // The 2>&1 redirect sends error messages into the same pipe, so the tests can search them.
    const std::string command = std::string(CODELARK_CLI) + " search " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    run.status = pclose(pipe);
    return run;
}

std::string quoted(const std::string& s) {
    // Wraps the path in single quotes so that spaces survive the shell.
    return "'" + s + "'";
}

TEST(CliSearchTest, ListsTheBoxesHitsInItsOrder) {
    LibraryFixture lib;
    const int folder = lib.add(0, "工具", 0);
    const int byCode = lib.add(folder, "读配置", 2, ".子程序 读配置\r\n取文件名 (路径)\r\n");
    const int byPinyin = lib.add(folder, "取文件名", 2, "返回 (名)");
    const int byRemark = lib.add(0, "杂项", 2, "无");
    lib.library.writeItemField(byRemark, kFieldRemark, gb("用过 取文件名 的地方"));
    const int byName = lib.add(0, "取文件名扩展", 2, "");
    const std::string dir = quoted(lib.dir.path().string());
    // The store is closed first so that the CLI can open the library file itself.
    lib.store.closeStore();  // the command opens the library itself, read-only

    const CliRun plain = runCli(dir + " 取文件名");
    EXPECT_EQ(plain.status, 0) << plain.out;
    // Each line holds the record number, the tier, the parent folder, the name and the matched
    // line, tab-separated. The tiers run name-prefix, then code, then remark, with the exact name
    // ahead of the longer one.
    EXPECT_EQ(plain.out, std::to_string(byPinyin) + "\tname-prefix\t工具\t取文件名\t\n" +
                             std::to_string(byName) + "\tname-prefix\t\t取文件名扩展\t\n" +
                             std::to_string(byCode) + "\tcode\t工具\t读配置\t取文件名 (路径)\n" +
                             std::to_string(byRemark) + "\tremark\t\t杂项\t用过 取文件名 的地方\n");
    // A search with no index on disk writes one next to the library file.
    EXPECT_TRUE(std::filesystem::exists(IndexFile::pathFor(lib.edbPath())));

    const CliRun pinyin = runCli(dir + " QWJ --limit 1");
    // --limit 1 keeps only the first hit, which here matches through the pinyin tier.
    EXPECT_EQ(pinyin.out, std::to_string(byPinyin) + "\tpinyin\t工具\t取文件名\t\n");

    const CliRun json = runCli(dir + " 读配 --json");
    EXPECT_EQ(json.status, 0);
    // The JSON output starts with the total number of hits and then gives each hit's index and
    // tier.
    EXPECT_NE(json.out.find("\"total\": 1, \"hits\": [\n{\"index\": " + std::to_string(byCode) +
                            ", \"tier\": \"name-prefix\""),
              std::string::npos)
        << json.out;
}

TEST(CliSearchTest, BadInputGetsAMessage) {
    testing::TempDir empty;
    // A directory with no library, no arguments at all, a missing query and a non-numeric limit
    // must each give a nonzero status and the message paired with them.
    const std::pair<std::string, std::string> cases[] = {
        {quoted(empty.path().string()) + " abc", "no library at"},
        {"", "usage: codelark-cli search"},
        {quoted(empty.path().string()), "usage: codelark-cli search"},
        {quoted(empty.path().string()) + " abc --limit x", "usage: codelark-cli search"},
    };
    for (const auto& [arguments, message] : cases) {
        const CliRun run = runCli(arguments);
        EXPECT_NE(run.status, 0) << arguments;
        EXPECT_NE(run.out.find(message), std::string::npos) << arguments << ": " << run.out;
    }
}

}  // namespace
}  // namespace codelark::index
