// The matcher against JavaScript's RegExp (node): same matches, same groups, same replacements,
// same rejected patterns. One node process runs the whole table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "regex/regex_matcher.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::regex {
namespace {

using codelark::testing::gb;
using codelark::testing::utf8;

struct Case {
    std::string pattern;  // UTF-8
    std::string flags;    // any of "i", "m", "g"
    std::string text;     // UTF-8
    std::optional<std::string> replacement = std::nullopt;
};

// clang-format off
const std::vector<Case> kCases = {
    // The program's own patterns.
    {R"(\.(程序集|子程序|DLL命令|数据类型|常量)\s([^,\n]*))", "i", ".版本 2\r\n\r\n.子程序 取文本, 文本型, 公开\r\n.参数 a\r\n"},
    {R"(\.(程序集|子程序|DLL命令|数据类型|常量)\s([^,\n]*))", "i", ".dll命令 MessageBoxA, 整数型\r\n"},
    {R"(\.(程序集|子程序|DLL命令|数据类型|常量)\s([^,\n]*))", "i", ".程序集\t窗口程序集_启动窗口\r\n"},
    {R"(\.(程序集|子程序)\s([^,\n]*))", "", "前文 .子程序 名字\r\n后文"},
    {R"(\.(程序集|子程序)\s([^,\n]*))", "", ".子程序　全角空格名, 整数型"},
    {R"(\.(程序集|子程序)\s([^,\n]*))", "", ".程序集"},
    // Wildcard translations.
    {R"(a.*c)", "ig", "xabcx AXC"},
    {R"(a.?c)", "ig", "ac abc abbc"},
    {R"(子.*序)", "g", "子程序\r\n子\r\n序"},
    // Anchors, with and without multiline, at every kind of line break.
    {R"(^\w+)", "g", "one\ntwo\r\nthree\rfour"},
    {R"(^\w+)", "gm", "one\ntwo\r\nthree\rfour\u2028five"},
    {R"(\w+$)", "gm", "one\ntwo\r\nthree\rfour"},
    {R"(\w+$)", "g", "one\ntwo\n"},
    {R"(^$)", "gm", "a\r\n\r\nb\n\nc"},
    {R"(^)", "gm", "a\r\nb"},
    {R"($)", "gm", "a\r\nb\r"},
    {R"(x$)", "", "x\n"},
    {R"(^中)", "gm", "中\n中文\r\n文中"},
    // The dot and line terminators.
    {R"(.+)", "g", "ab\rcd\nef\u2028gh\u2029ij\u0085kl\vmn"},
    {R"(^.$)", "", "中"},
    {R"(^..$)", "", "中文"},
    {R"(a.c)", "g", "a\rc a\nc a中c a\tc"},
    // White space, digits, words, boundaries.
    {R"(\s+)", "g", "a\u3000b\u00a0c\td\u2003e\ufeff f\u200bg\u0085h"},
    {R"(\S+)", "g", "中文\u3000abc\u00a0x"},
    {R"([\s\S]{2})", "g", "a\u3000b"},
    {R"([^\s]+)", "g", "中 文\u3000字"},
    {R"(\d+)", "g", "12３４5٣6"},
    {R"(\w+)", "g", "abc_1 中文 éé x9"},
    {R"(\W+)", "g", "ab中,文cd"},
    {R"(\bab\b)", "g", "ab 中ab中 abc ab_"},
    {R"(\B.)", "g", "ab 中文"},
    // Case folding.
    {R"(abc)", "ig", "ABC aBc abc"},
    {R"(ＡＢ)", "ig", "ａｂ ＡＢ ab"},
    {R"([a-c]+)", "ig", "ABCabcD"},
    {R"(σ)", "ig", "ΣσςΑ"},
    {R"(я)", "ig", "ЯяЁ"},
    {R"([^a-z]+)", "ig", "abc123ABC中"},
    {R"(\w+)", "ig", "ABC_ſK"},
    {R"(s)", "ig", "sSſ"},
    {R"([k-l]+)", "ig", "kKKl"},
    {R"([^s]+)", "ig", "aſs"},
    {R"(\u212a)", "i", "kK\u212a"},
    {R"([\w])", "i", "\u017f"},
    {R"(\W)", "i", "\u017fs"},
    {R"([^\W])", "i", "\u017fs"},
    {R"(\u00e5|\u00c5)", "ig", "åÅ"},
    // ASCII classes under a quantifier, written in their own case-sensitive group.
    {R"([a-z]+\d{2,})", "ig", "中Abc123 ſk45 \u212a99x"},
    {R"([s-t]+?)", "ig", "SſtT"},
    {R"([^a-z\d]+)", "ig", "aſ\u212a1中b"},
    {R"([a-zA-Z_]*)", "ig", "Kelvin\u212aſ"},
    {R"((?:[k]{1,2}x)+)", "ig", "kKxKx\u212ax"},
    {R"([\ws]{2,3})", "ig", "sſSs_ſ"},
    // Groups.
    {R"((a)|(b))", "g", "ab"},
    {R"((a)(b)?)", "g", "a ab"},
    {R"((\d+)-(\d+)?)", "", "12-"},
    {R"(((a)(b))c)", "", "abc"},
    {R"((?:x(y))+)", "", "xyxy"},
    {R"((a)\1)", "g", "aa a"},
    {R"((a)|\1b)", "g", "b ab"},
    {R"(\1(a))", "", "aa"},
    {R"((?<year>\d{4})-(?<m>\d\d))", "", "on 2024-05-01"},
    {R"((?<a>.)\k<a>)", "g", "aabcc中中"},
    {R"((a)(?:b)(c))", "", "abc"},
    {R"((a*)*)", "", "b"},
    {R"((a*)+)", "", "b"},
    {R"((a)|b\1)", "g", "ab"},
    // Look-around.
    {R"(\w+(?=!))", "g", "hi! there ok!"},
    {R"(\w+(?!\w|!))", "g", "hi! there"},
    {R"((?<=\$)\d+)", "g", "$12 34 $5"},
    {R"((?<!\$)\b\d+)", "g", "$12 34 $5"},
    {R"((?=(a+))a*b\1)", "", "baaabac"},
    {R"((?=a)*b)", "", "ab"},
    // Quantifiers.
    {R"(a{2})", "g", "aaaaa"},
    {R"(a{2,})", "g", "a aa aaa"},
    {R"(a{1,2}?)", "g", "aaa"},
    {R"(<.+?>)", "g", "<a><b>"},
    {R"(中{2,3})", "g", "中中中中中"},
    {R"(a{,2})", "g", "a{,2}"},
    {R"(x{1)", "", "x{1"},
    {R"(a*{)", "", "aa{"},
    {R"(}])", "", "a}]"},
    // Empty matches under global.
    {R"(x*)", "g", "ax中x"},
    {R"()", "g", "中文"},
    {R"(\b)", "g", "ab 中 cd"},
    {R"(a|)", "g", "bab"},
    {R"(a*?)", "g", "aa"},
    // Classes.
    {R"([中文]+)", "g", "这是中文文本"},
    {R"([一-龥]+)", "g", "abc中文字def"},
    {R"([^一-龥]+)", "g", "abc中文字def"},
    {R"([a-])", "g", "a-b"},
    {R"([-a])", "g", "a-b"},
    {R"([\d-z])", "g", "1-z-y"},
    {R"([a-\d])", "g", "b-a1"},
    {R"([\w-])", "g", "a-!"},
    {R"([]a)", "g", "a]"},
    {R"([^]+)", "", "a\nb"},
    {R"([\b])", "g", "a\bb"},
    {R"([\]x]+)", "g", "a]x]"},
    {R"([.*+?])", "g", "a.b*c"},
    {R"([[:alpha:]])", "g", "a[:a]b"},
    {R"([\u4e2d-\u4e2f])", "g", "中丮丯"},
    {R"([\x41-\x43])", "g", "ABCD"},
    {R"([\101])", "g", "ABA"},
    {R"([\c1\c_])", "g", "\u0011\u001f"},
    {R"([\cJ])", "g", "a\nb"},
    {R"([\c])", "g", "a\\cb"},
    // Escapes.
    {R"(\x41\u4e2d)", "", "A中"},
    {R"(\x4)", "", "x4"},
    {R"(\u004)", "", "u004"},
    {R"(\u{41})", "", "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"},
    {R"(\cJ)", "", "a\nb"},
    {R"(\c1)", "", "\\c1"},
    {R"(\c)", "", "a\\c"},
    {R"(a\0)", "", "a0"},
    {R"(\12)", "", "a\nb"},
    {R"(\101)", "", "A"},
    {R"(\8)", "", "8"},
    {R"((a)\2)", "", "a\u0002"},
    {R"(\k)", "", "k"},
    {R"(\a\e\q\z\Z\A\G\Q\E\/)", "", "aeqzZAGQE/"},
    {R"(\p{L})", "", "p{L}"},
    {R"(\-)", "", "-"},
    {R"(\t\v\f)", "", "\t\u000b\u000c"},
    {R"(\(\))", "", "()"},
    // Alternation and backtracking.
    {R"(a|ab)", "g", "abab"},
    {R"((a|ab)(c|bcd)(d*))", "", "abcd"},
    {R"(^(?:a|ab)c$)", "", "abc"},
    {R"(x+x+y)", "", "xxxxy"},
    // Replacement patterns.
    {R"((\w+)\s(\w+))", "", "John Smith", "$2, $1"},
    {R"(o)", "g", "foo boo", "[$&]"},
    {R"(b)", "", "abc", "[$`|$']"},
    {R"(a)", "g", "aa", "$$"},
    {R"((a))", "", "a", "$0$1$2$01$10$00$"},
    {R"((a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k))", "", "abcdefghijk", "$11-$10-$1"},
    {R"((a)|(b))", "g", "ab", "[$1|$2]"},
    {R"((?<x>中))", "g", "中文", "<$<x>|$<y>|$<x>"},
    {R"(中)", "", "中文", "$<x>"},
    {R"(文)", "g", "中文文", "字"},
    {R"(x*)", "g", "abc", "-"},
    {R"(nomatch)", "g", "abc", "-"},
    {R"(^)", "gm", "a\nb", "> "},
    // Rejected patterns.
    {R"(()", "", "a"},
    {R"())", "", "a"},
    {R"([b-a])", "", "a"},
    {R"(a**)", "", "a"},
    {R"(a*??)", "", "a"},
    {R"(a{2}{3})", "", "a"},
    {R"({1})", "", "a"},
    {R"(^*)", "", "a"},
    {R"(\b+)", "", "a"},
    {R"(a{3,2})", "", "a"},
    {R"(\)", "", "a"},
    {R"([a)", "", "a"},
    {R"((?i:a))", "", "a"},
    {R"((?P<n>a))", "", "a"},
    {R"((?<=a)?)", "", "a"},
    {R"((?<n>a)(?<n>b))", "", "ab"},
    {R"((?<n>a)\k<m>)", "", "a"},
    {R"((?<n>a)\k)", "", "a"},
    {R"(a++)", "", "a"},
    {R"((?#c)a)", "", "a"},
    {R"((?>a))", "", "a"},
    {R"(*)", "", "a", "x"},
};
// clang-format on

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string fromHex(const std::string& hex) {
    if (hex == "-") {
        return {};
    }
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

std::string findNode() {
    if (std::filesystem::exists("/usr/bin/node")) {
        return "/usr/bin/node";
    }
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "node";
        if (!dir.empty() && std::filesystem::exists(candidate)) {
            return candidate.string();
        }
    }
    return {};
}

constexpr const char* kScript = R"JS(
const fs = require('fs');
const cases = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const hex = (s) => (s === undefined || s === '') ? '-' : Buffer.from(s, 'utf8').toString('hex');
const out = [];
for (const c of cases) {
  let re;
  try { re = new RegExp(c.p, c.f); } catch (e) { out.push('R'); continue; }
  const ms = [];
  if (re.global) {
    let m;
    while ((m = re.exec(c.t)) !== null) { ms.push(m); if (m[0] === '') re.lastIndex++; }
  } else {
    const m = re.exec(c.t);
    if (m) ms.push(m);
  }
  const groups = new RegExp('(?:' + c.p + ')|').exec('').length - 1;
  out.push('M ' + ms.length + ' ' + groups);
  for (const m of ms) out.push('G ' + Array.from(m, hex).join(' '));
  if (c.r !== undefined) out.push('P ' + hex(c.t.replace(new RegExp(c.p, c.f), c.r)));
}
process.stdout.write(out.join('\n') + '\n');
)JS";

// What node reported for one case.
struct Expected {
    bool rejected = false;
    int groups = 0;
    std::vector<std::vector<std::string>> matches;  // match text, then the groups
    std::string replaced;
};

std::vector<Expected> runNode(const std::string& node, const codelark::testing::TempDir& dir,
                              const std::vector<Case>& cases) {
    std::ofstream(dir / "script.js") << kScript;
    std::ofstream table(dir / "cases.json", std::ios::binary);
    table << "[";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        table << (i ? ",\n" : "") << "{\"p\":" << jsonString(c.pattern)
              << ",\"f\":" << jsonString(c.flags) << ",\"t\":" << jsonString(c.text);
        if (c.replacement) {
            table << ",\"r\":" << jsonString(*c.replacement);
        }
        table << "}";
    }
    table << "]";
    table.close();
    const std::string command = "'" + node + "' '" + (dir / "script.js").string() + "' '" +
                                (dir / "cases.json").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    std::size_t n = 0;
    while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    std::vector<Expected> results;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "R") {
            results.push_back({});
            results.back().rejected = true;
        } else if (tag == "M") {
            results.push_back({});
            int count = 0;
            words >> count >> results.back().groups;
        } else if (tag == "G") {
            std::vector<std::string> match;
            std::string word;
            while (words >> word) {
                match.push_back(fromHex(word));
            }
            results.back().matches.push_back(match);
        } else if (tag == "P") {
            std::string word;
            words >> word;
            results.back().replaced = fromHex(word);
        }
    }
    return results;
}

void expectSameAsJavaScript(const std::vector<Case>& cases) {
    const std::string node = findNode();
    if (node.empty()) {
        GTEST_SKIP() << "node was not found (/usr/bin/node or PATH): the comparison with "
                        "JavaScript's RegExp is skipped";
    }
    codelark::testing::TempDir dir;
    const std::vector<Expected> expected = runNode(node, dir, cases);
    ASSERT_EQ(expected.size(), cases.size()) << "node did not answer every case";

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Expected& e = expected[i];
        const std::string& flags = c.flags;
        SCOPED_TRACE("pattern /" + c.pattern + "/" + flags + " on \"" + c.text + "\"");
        RegexMatcher m;
        ASSERT_TRUE(m.create(gb(c.pattern), {.ignoreCase = flags.find('i') != std::string::npos,
                                             .multiline = flags.find('m') != std::string::npos,
                                             .global = flags.find('g') != std::string::npos}));
        const int count = m.execute(gb(c.text));
        EXPECT_EQ(count, static_cast<int>(e.matches.size()))
            << (e.rejected ? "rejected by JS" : "");
        if (count != static_cast<int>(e.matches.size())) {
            continue;
        }
        if (count > 0) {
            EXPECT_EQ(m.subMatchCount(), e.groups);
        }
        for (int k = 0; k < count; ++k) {
            const auto& match = e.matches[static_cast<std::size_t>(k)];
            EXPECT_EQ(utf8(m.matchText(k + 1)), match[0]) << "match " << k + 1;
            for (std::size_t g = 1; g < match.size(); ++g) {
                EXPECT_EQ(utf8(m.subMatchText(k + 1, static_cast<int>(g))), match[g])
                    << "match " << k + 1 << " group " << g;
            }
        }
        if (c.replacement) {
            // A rejected pattern replaces into the empty text.
            EXPECT_EQ(utf8(m.replace(gb(c.text), gb(*c.replacement))), e.replaced);
        }
    }
}

TEST(RegexDifferential, MatchesJavaScript) {
    expectSameAsJavaScript(kCases);
}

// An iteration of a repeated group that matches the empty text counts only while the repeat
// still needs iterations; past that it fails, and the group looks for another way or the repeat
// ends with the groups of the last iteration that took text.
const std::vector<Case> kEmptyIterationCases = {
    {R"((c*?)?)", "", "c00"},
    {R"(([^a-c]|B*)*)", "", "B.0a"},
    {R"((a*?)*)", "", "aa"},
    {R"((a*?)+)", "", "aa"},
    {R"((a*?){2,})", "", "aa"},
    {R"((a*?){1,2}b)", "g", "aab b ab"},
    {R"((?:a|b*?){2,3})", "", "ab"},
    {R"((a|b*?)+?c)", "", "abc"},
    {R"(((a*?)+)*)", "", "aa"},
    {R"(((a|)*?)+b)", "", "aab"},
    {R"((?=(a))?)", "", "a"},
    {R"((?=(a))+)", "", "a"},
    {R"((?=(a)){0,2}a)", "g", "aa"},
    {R"((\b|a)*)", "g", "aa a"},
    {R"((^|a)+)", "gm", "aa\na"},
    {R"((中*?)+文)", "g", "中中文 文"},
    {R"((?<x>a|)+\s)", "", "aa b"},
    {R"((a*?)*)", "g", "aa-a", "[$1]"},
    {R"(([ab]*?)(b*?)+)", "", "abb"},
    {R"((?:(a)|b)*?c)", "", "ac"},
    {R"((a*)+)", "", "b"},
    {R"((a*)*)", "", "b"},
    {R"((a??){3})", "", "aa"},
    {R"((x?)+y)", "", "xxy"},
    // Back references to a group whose required and optional iterations are copies.
    {R"((a*?)+-\1)", "", "aa-a"},
    {R"((?:(a|b*?)\1)+c)", "", "aabbc"},
    {R"(((a*?)+\2)*)", "", "aaaa"},
    {R"(\1(x|)+)", "", "xx"},
    {R"((?:(a?)b\1)+)", "g", "abaabb"},
    {R"((?<w>a|)+\k<w>b)", "", "aaab"},
};

TEST(RegexDifferential, EmptyIterationsOfRepeatedGroups) {
    expectSameAsJavaScript(kEmptyIterationCases);
}

// Each iteration of a repeated group starts with the groups inside it cleared: a group that the
// last iteration left out took no part in the match.
const std::vector<Case> kClearedGroupCases = {
    {R"((?:(a)|b)+)", "", "ab"},
    {R"(((a)|b)*)", "g", "ab ba"},
    {R"(((a)?){2})", "", "a"},
    {R"((?:(a)|(b))+)", "", "abab", "[$1|$2]"},
    {R"((?:x(y)?)+)", "", "xyx"},
    {R"((?:(?:(a)|b)c)+)", "", "acbc"},
    {R"(((?:(a)|b)+c)+)", "", "acbcbbc"},
    {R"((?:(?<n>a)|b)*)", "", "ab", "<$<n>>"},
    {R"((?:(a)|b){2,3}?c)", "", "abc"},
    {R"((?:(a)|b)(?:(a)|b)+)", "", "abb"},
    // A reference inside its own group finds it cleared.
    {R"((a\1b)+)", "", "abab"},
    {R"((a|b\1)+)", "", "abb"},
    {R"((?<n>a\k<n>)+)", "", "aa"},
    {R"((()\1{1,3}.*?|(?:|){1,})+)", "g", "ccbc"},
};

TEST(RegexDifferential, GroupsClearedByEachIteration) {
    expectSameAsJavaScript(kClearedGroupCases);
}

struct Repeat {
    const char* text;
    int min;
};

// Every kind of repeat, greedy and lazy, over groups that can match the empty text, alone and
// nested, on texts where iterations can be empty, short or long.
std::vector<Case> generatedEmptyIterationCases() {
    const std::vector<Repeat> repeats = {{"*", 0},     {"+", 1},     {"?", 0},      {"{2}", 2},
                                         {"{0,}", 0},  {"{2,}", 2},  {"{0,2}", 0},  {"{1,3}", 1},
                                         {"*?", 0},    {"+?", 1},    {"??", 0},     {"{2}?", 2},
                                         {"{0,}?", 0}, {"{2,}?", 2}, {"{0,2}?", 0}, {"{1,3}?", 1}};
    const std::vector<std::string> groups = {"((a)|b?)", "(?:(a)|(b)|)", "(a*?)",   "(a*)",
                                             "(a?)",     "(a|)",         "(|a)",    "(a|b*?)",
                                             "(b?a?)",   "(?:a*?)",      "(?:|ab)", R"((ab|a??))"};
    const std::vector<std::string> texts = {"aab", "abab", "ba"};
    std::vector<Case> cases;
    for (const std::string& group : groups) {
        for (const Repeat& r : repeats) {
            for (const std::string& text : texts) {
                cases.push_back({group + r.text, "", text});
                cases.push_back({group + r.text + "b", "g", text});
            }
        }
    }
    // Nested, where an outer iteration may leave out the inner repeat or a group inside it.
    const std::vector<std::string> inner = {"(a*?)", "(a|)", R"((b?a??))", "(?:(a)|b*?)"};
    for (const std::string& group : inner) {
        for (const Repeat& in : repeats) {
            for (const Repeat& out : repeats) {
                const std::string pattern = "(" + group + in.text + ")" + out.text;
                cases.push_back({pattern, "", "aab"});
                cases.push_back({pattern + "b", "g", "abab"});
            }
        }
    }
    return cases;
}

TEST(RegexDifferential, EveryRepeatOfGroupsThatMatchEmpty) {
    expectSameAsJavaScript(generatedEmptyIterationCases());
}

}  // namespace
}  // namespace codelark::regex
