/*
 * Builds random, GB18030-encoded source texts from one seeded mt19937, so the same seed always
 * gives the same text. source() chooses between a wild text of unrelated lines and a structured
 * text that follows declaration order; both are built from statement, declaration, field, token,
 * keyword and special, each of which picks from a small fixed table. Every random choice goes
 * through pick and chance on the one engine, so adding, removing or reordering a single draw
 * changes every later text for a given seed. The static tables are built by gb the first time each
 * function runs.
 */
#pragma once
// Random Easy Language sources for the differential and robustness tests: realistic lines,
// quoted texts (repeated and nested), comments, flow keywords and declarations, drawn from a
// small alphabet so that the same pieces meet often.

#include <random>
#include <string>
#include <vector>

#include "tests/support/gb.h"

namespace codelark::testing {

class SourceGenerator final {
public:
    // A given seed always gives the same sequence of draws.
    explicit SourceGenerator(unsigned seed) : random_(seed) {}

    /// A whole source text with CR LF line ends (and now and then a lone LF or CR): either
    /// lines in any order, or declarations in the order the development environment writes
    /// them with a few lines out of place.
    std::string source(int maxLines) {
        // The choice between the two modes uses the first draw.
        return chance(50) ? wildSource(maxLines) : structuredSource(maxLines);
    }

    std::string wildSource(int maxLines) {
        std::string out;
        // pick includes 0, so from 0 to maxLines lines; for 20 that is 0 to 20.
        const int count = pick(maxLines + 1);
        // Four wild texts in five begin with one of two header lines before the random lines.
        if (chance(80)) {
            out += gb(chance(50) ? ".程序集 窗口程序集_启动窗口"
                                 : ".子程序 _按钮_被单击, 整数型, 公开") +
                   "\r\n";
        }
        for (int i = 0; i < count; ++i) {
            out += line();
            // Every line but the last gets an end, and the last gets one half the time. Of the
            // ends, 97% are CR LF and the rest are split evenly between a lone LF and a lone CR.
            if (i + 1 < count || chance(50)) {
                out += chance(97) ? "\r\n" : (chance(50) ? "\n" : "\r");
            }
        }
        return out;
    }

    // Blocks appear in this fixed order: version, program set with its variables, subroutines
    // (parameters, locals, an optional blank line, body), data types with members, DLL commands
    // with parameters, constants, then special lines.
    std::string structuredSource(int maxLines) {
        std::vector<std::string> lines;
        if (chance(40)) {
            lines.push_back(gb(".版本 2"));
        }
        if (chance(50)) {
            // The program set line has one field, or two half the time.
            lines.push_back(gb(".程序集 ") + field() + (chance(50) ? ", " + field() : ""));
            for (int i = pick(3); i > 0; --i) {
                lines.push_back(gb(".程序集变量 ") + fields(5));
            }
        }
        for (int sub = pick(4); sub > 0; --sub) {
            lines.push_back(gb(".子程序 ") + fields(5));
            for (int i = pick(3); i > 0; --i) {
                lines.push_back(gb(".参数 ") + fields(5));
            }
            for (int i = pick(3); i > 0; --i) {
                lines.push_back(gb(".局部变量 ") + fields(6));
            }
            if (chance(50)) {
                // Half the subroutines get a separating line, which is empty 70% of the time and
                // two spaces otherwise.
                lines.push_back(chance(70) ? "" : "  ");
            }
            for (int i = pick(maxLines); i > 0; --i) {
                // One body line in ten is empty or a single space; the rest are statements.
                lines.push_back(chance(10) ? (chance(50) ? "" : " ") : statement());
            }
        }
        for (int type = pick(3); type > 0; --type) {
            lines.push_back(gb(".数据类型 ") + fields(4));
            for (int i = pick(3); i > 0; --i) {
                lines.push_back(gb("    .成员 ") + fields(6));
            }
        }
        for (int dll = pick(3); dll > 0; --dll) {
            lines.push_back(gb(".DLL命令 ") + fields(7));
            for (int i = pick(3); i > 0; --i) {
                lines.push_back(gb("    .参数 ") + fields(5));
            }
        }
        for (int i = pick(3); i > 0; --i) {
            lines.push_back(gb(".常量 ") + fields(5));
        }
        for (int i = pick(3); i > 0; --i) {
            lines.push_back(special());
        }
        // The two indices are drawn independently and can be equal, in which case the order does
        // not change.
        if (!lines.empty() && chance(20)) {
            // One line out of place.
            std::swap(lines[pick(static_cast<int>(lines.size()))],
                      lines[pick(static_cast<int>(lines.size()))]);
        }
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out += lines[i];
            // Only CR LF is used here; the lone LF and CR appear only in wild texts.
            if (i + 1 < lines.size() || chance(50)) {
                out += "\r\n";
            }
        }
        return out;
    }

    /// One to `most` comma-separated fields, sometimes with a trailing comma.
    std::string fields(int most) {
        std::string out = field();
        // pick(most) adds 0 to most - 1 fields after the first, so fields(5) gives one to five
        // fields.
        for (int i = pick(most); i > 0; --i) {
            out += (chance(85) ? ", " : ",") + field();
        }
        // A trailing comma adds an empty last field one time in ten.
        return chance(10) ? out + "," : out;
    }

    std::string line() {
        // Each of the cases 0 to 3 has a chance of 1 in 12; the other eight values, two thirds in
        // all, give a statement.
        switch (pick(12)) {
            case 0:
                return declaration();
            case 1:
                return "";
            case 2:
                // The second choice is a full-width space followed by an ASCII space.
                return pick(2) == 0 ? "    " : gb("　 ");
            case 3:
                return special();
            default:
                return statement();
        }
    }

    /// A statement, flow or comment line of random tokens.
    std::string statement() {
        std::string out = indentation();
        // The chances are chained: 35% a flow keyword, then 6.5% a comment mark, about 55.6% a
        // call-like start, and about 2.9% nothing before the tokens.
        if (chance(35)) {
            out += keyword();
        } else if (chance(10)) {
            out += chance(50) ? "'" : ".'";
        } else if (chance(95)) {
            out += gb(chance(50) ? "变量" : "输出调试文本 ");
        }
        // From 0 to 13 tokens.
        const int tokens = pick(14);
        for (int i = 0; i < tokens; ++i) {
            out += token();
        }
        return out;
    }

    std::string token() {
        // The repeated entries (" " and the quoted "a") are drawn twice as often as the rest. The
        // unbalanced quotes, the nested quote and the lone high bytes test how quoted texts are
        // found.
        static const std::vector<std::string> pieces = {"a",
                                                        "b",
                                                        " ",
                                                        " ",
                                                        "(",
                                                        ")",
                                                        ",",
                                                        "'",
                                                        ".",
                                                        "<",
                                                        ">",
                                                        "&",
                                                        "=",
                                                        "1",
                                                        gb("中"),
                                                        gb("文本"),
                                                        gb("　"),
                                                        gb("“"),
                                                        gb("”"),
                                                        gb("“a”"),
                                                        gb("“a”"),
                                                        gb("“b”"),
                                                        gb("“a“b”"),
                                                        gb("“”"),
                                                        gb("“ x ”"),
                                                        gb("“'”"),
                                                        "&nbsp;",
                                                        gb("真"),
                                                        "\x81",
                                                        "\xFF",
                                                        gb("取文本长度 (“中”)"),
                                                        gb("如果"),
                                                        gb(" ' 注释")};
        // 15% of tokens are flow keywords, so keywords can also appear in the middle of a line.
        if (chance(15)) {
            return keyword();
        }
        return pieces[pick(static_cast<int>(pieces.size()))];
    }

    std::string keyword() {
        // The last two entries are the near misses. 95% of draws use a bound of 17 and skip them,
        // and the rest can pick any of the 19, so a near miss comes up about once in 200 keywords.
        static const std::vector<std::string> keywords = {
            gb(".计次循环首 "), gb(".计次循环尾 "), gb(".判断循环首 "), gb(".判断循环尾 "),
            gb(".变量循环首 "), gb(".变量循环尾 "), gb(".循环判断首 "), gb(".循环判断尾 "),
            gb(".如果 "),       gb(".否则"),        gb(".如果结束"),    gb(".如果真 "),
            gb(".如果真结束"),  gb(".判断开始 "),   gb(".判断 "),       gb(".默认"),
            gb(".判断结束"),    gb(".如果"),        gb(".判断")};
        // Now and then a near miss that is no keyword.
        return keywords[pick(static_cast<int>(keywords.size()) - (chance(95) ? 2 : 0))];
    }

    std::string declaration() {
        // Two prefixes appear twice so that they are drawn twice as often. The indented entries
        // are the forms written under an owning declaration.
        static const std::vector<std::string> prefixes = {
            gb(".程序集 "),   gb(".程序集变量 "), gb(".子程序 "),   gb(".参数 "),
            gb(".局部变量 "), gb(".数据类型 "),   gb("    .成员 "), gb(".DLL命令 "),
            gb("    .参数 "), gb(".常量 "),       gb(".局部变量 "), gb(".子程序 ")};
        std::string out = prefixes[pick(static_cast<int>(prefixes.size()))];
        // From 0 to 7 fields; with 0 the line is the bare prefix with its trailing space.
        const int count = pick(8);
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                // Commas go only between fields, so a line never ends with a comma here.
                out += chance(80) ? ", " : ",";
            }
            out += field();
        }
        return out;
    }

    std::string field() {
        // The table includes an empty field, a lone space, an unclosed quote ("\"a"), markup
        // characters and a full-width comma, all of which make field splitting and escaping work
        // harder.
        static const std::vector<std::string> pieces = {"",
                                                        "x",
                                                        gb("名称"),
                                                        gb("整数型"),
                                                        gb("公开"),
                                                        gb("参考 可空 数组"),
                                                        gb("静态"),
                                                        gb("传址"),
                                                        gb("传址 数组"),
                                                        "\"10\"",
                                                        "\"user32.dll\"",
                                                        "\"\"",
                                                        gb("“文本”"),
                                                        "a<b>&c",
                                                        " ",
                                                        gb("备注，说明"),
                                                        "\"a",
                                                        gb("数组")};
        std::string out = pieces[pick(static_cast<int>(pieces.size()))];
        // One field in five joins two pieces, for example "x" followed by "\"10\"".
        if (chance(20)) {
            out += pieces[pick(static_cast<int>(pieces.size()))];
        }
        return out;
    }

    std::string special() {
        static const std::vector<std::string> lines = {
            gb(".版本 2"), gb(".支持库 spec"), gb(".支持库 Spec"), gb(".支持库  krnln　"),
            gb(".支持库 a<b"), gb(".支持库 iext2"), gb(".支持库 "),
            // Lines that stop the load.
            gb("    .局部变量 x, 整数型"), gb(".如果真"), ".x"};
        // 80% of draws use a bound of 7 and skip the last three entries, the ones that stop the
        // load; the rest can pick any of the 10.
        return lines[pick(static_cast<int>(lines.size()) - (chance(80) ? 3 : 0))];
    }

    // The result runs from 0 to bound - 1, and bound must be at least 1.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    // pick(100) runs from 0 to 99, so chance(100) is always true and chance(0) is never true.
    bool chance(int percent) { return pick(100) < percent; }

private:
    std::string indentation() {
        // Three times in five there is no indentation.
        switch (pick(5)) {
            case 0:
                return "    ";
            case 1:
                return "        ";
            case 2:
                return gb("　");
            default:
                return "";
        }
    }

    // The single engine that every draw in this class comes from.
    std::mt19937 random_;
};

}  // namespace codelark::testing
