/*
 * Pins down RegexMatcher through its public calls alone. create sets the pattern and flags and
 * drops earlier matches; execute runs the pattern over a text and returns a count; matchText,
 * subMatchText and subMatchCount read back that last run by one-based indexes. replace works from
 * the pattern and leaves the stored matches untouched. Later tests cover copies sharing an engine,
 * the step cap on runaway backtracking, the reasons given for rejected patterns, and two shortcuts
 * (a growing front part, and ruling texts out by literal) that must never change an answer.
 */
#include "regex/regex_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/gb.h"

namespace codelark::regex {
namespace {

using codelark::testing::gb;

// With no engine every query answers zero or the empty text instead of failing, and replace
// returns empty rather than its input.
TEST(RegexMatcher, WithoutEngineEverythingIsEmpty) {
    RegexMatcher m;
    EXPECT_EQ(m.execute("abc"), 0);
    EXPECT_EQ(m.matchCount(), 0);
    EXPECT_EQ(m.pattern(), "");
    EXPECT_EQ(m.replace("abc", "x"), "");
    EXPECT_EQ(m.matchText(1), "");
    EXPECT_EQ(m.subMatchText(1, 1), "");
    EXPECT_EQ(m.subMatchCount(), 0);
}

// create returns true even for a pattern the engine cannot compile, so its result says nothing
// about the pattern; the stored text is still echoed and execute simply finds nothing.
TEST(RegexMatcher, RejectedPatternIsAcceptedByCreateAndFindsNothing) {
    RegexMatcher m;
    EXPECT_TRUE(m.create("(ab", {.ignoreCase = false, .multiline = false, .global = false}));
    EXPECT_EQ(m.pattern(), "(ab");
    EXPECT_EQ(m.execute("ab (ab"), 0);
    EXPECT_EQ(m.matchText(1), "");
    // Replace gives the empty text, not the input.
    EXPECT_EQ(m.replace("ab", "x"), "");
}

// Match indexes run from 1 to matchCount and group indexes from 1 to the group count; 0, negatives
// and anything past the end give empty text. "a a" yields two matches, so subMatchText(2, 1) is
// the second match's first group, "a".
TEST(RegexMatcher, IndexesOutsideTheMatchesGiveEmptyText) {
    RegexMatcher m;
    m.create("(a)(b)?", {.ignoreCase = false, .multiline = false, .global = true});
    ASSERT_EQ(m.execute("a a"), 2);
    EXPECT_EQ(m.matchText(0), "");
    EXPECT_EQ(m.matchText(3), "");
    EXPECT_EQ(m.matchText(-1), "");
    EXPECT_EQ(m.subMatchText(1, 0), "");
    EXPECT_EQ(m.subMatchText(1, 3), "");
    EXPECT_EQ(m.subMatchText(3, 1), "");
    EXPECT_EQ(m.subMatchText(2, 1), "a");
    // The optional group took no part: empty, yet counted.
    EXPECT_EQ(m.subMatchText(1, 2), "");
    // subMatchCount counts the pattern's groups, here two, not the groups that took part in a
    // match.
    EXPECT_EQ(m.subMatchCount(), 2);
}

// Without global, execute stops at the first match and replace changes only the first occurrence;
// with global, all four "o"s in "foo boo" count and every one is replaced.
TEST(RegexMatcher, GlobalDecidesBetweenFirstAndAllMatches) {
    RegexMatcher m;
    m.create("o", {.ignoreCase = false, .multiline = false, .global = false});
    EXPECT_EQ(m.execute("foo boo"), 1);
    EXPECT_EQ(m.matchText(2), "");
    EXPECT_EQ(m.replace("foo", "0"), "f0o");
    m.create("o", {.ignoreCase = false, .multiline = false, .global = true});
    EXPECT_EQ(m.execute("foo boo"), 4);
    EXPECT_EQ(m.replace("foo", "0"), "f00");
}

TEST(RegexMatcher, FlagsDefaultToTrue) {
    RegexMatcher m;
    m.create("^A");
    // Both "\r\n" and "\n" start a new line, so the lines are "a", "A" and "b"; "^A" ignoring case
    // hits the first two, giving 2.
    EXPECT_EQ(m.execute("a\r\nA\nb"), 2);  // ignoring case, at every line, all matches
}

// Without multiline "^" holds only at the text's start, giving 1; with it, the positions after
// "\r\n" and after "\n" count too, giving 3.
TEST(RegexMatcher, MultilineMovesTheAnchorsToLineBreaks) {
    RegexMatcher m;
    m.create("^x", {.ignoreCase = false, .multiline = false, .global = true});
    EXPECT_EQ(m.execute("x\r\nx\nx"), 1);
    m.create("^x", {.ignoreCase = false, .multiline = true, .global = true});
    EXPECT_EQ(m.execute("x\r\nx\nx"), 3);
}

// A second create clears the stored matches at once, before any new execute, and the new flags
// take over: without global only the first of "BbB" is counted.
TEST(RegexMatcher, CreatingAgainReplacesPatternFlagsAndMatches) {
    RegexMatcher m;
    m.create("a", {.ignoreCase = false, .multiline = false, .global = true});
    ASSERT_EQ(m.execute("aAa"), 2);
    m.create("b", {.ignoreCase = true, .multiline = false, .global = false});
    EXPECT_EQ(m.pattern(), "b");
    EXPECT_EQ(m.matchCount(), 0);
    EXPECT_EQ(m.matchText(1), "");
    EXPECT_EQ(m.execute("BbB"), 1);
}

// After a run with no match subMatchCount is 0 despite the two groups, so it only reports groups
// when there is a match to hold them.
TEST(RegexMatcher, SubMatchCountIsZeroWithoutMatches) {
    RegexMatcher m;
    m.create("(x)(y)", {.ignoreCase = false, .multiline = false, .global = false});
    EXPECT_EQ(m.execute("abc"), 0);
    EXPECT_EQ(m.subMatchCount(), 0);
}

// A copy starts with the source's pattern and last matches; afterwards each side keeps its own
// matches, and creating anew on or destroying the source does not reach the copy's engine.
TEST(RegexMatcher, CopiesShareEngineAndLastMatches) {
    RegexMatcher m;
    m.create("(\\d+)", {.ignoreCase = false, .multiline = false, .global = true});
    ASSERT_EQ(m.execute("a1 b22"), 2);
    RegexMatcher c = m.copy();
    EXPECT_EQ(c.pattern(), "(\\d+)");
    EXPECT_EQ(c.matchCount(), 2);
    EXPECT_EQ(c.subMatchText(2, 1), "22");
    // A new run on the copy leaves the source's matches alone, and creating anew on the source
    // leaves the copy's engine alone.
    EXPECT_EQ(c.execute("333"), 1);
    EXPECT_EQ(m.matchText(2), "22");
    m.create("z", {.ignoreCase = false, .multiline = false, .global = true});
    EXPECT_EQ(c.execute("4 5"), 2);
    // destroy leaves the source finding nothing, while the copy still holds its results from "4
    // 5".
    m.destroy();
    EXPECT_EQ(m.execute("z"), 0);
    EXPECT_EQ(c.matchText(1), "4");
}

// replace runs on its own: after it, the results stored by the earlier execute on "aa" are
// unchanged.
TEST(RegexMatcher, ReplaceLeavesTheLastMatchesAlone) {
    RegexMatcher m;
    m.create("a", {.ignoreCase = false, .multiline = false, .global = true});
    ASSERT_EQ(m.execute("aa"), 2);
    EXPECT_EQ(m.replace("a", "b"), "b");
    EXPECT_EQ(m.matchCount(), 2);
    EXPECT_EQ(m.matchText(2), "a");
}

// "^.$" matches one whole multi-byte character, so the match handed back is the full character in
// the caller's bytes, not a single byte.
TEST(RegexMatcher, ChineseTextsComeBackAsTheirOwnBytes) {
    RegexMatcher m;
    m.create(gb("^.$"), {.ignoreCase = false, .multiline = false, .global = false});
    EXPECT_EQ(m.execute(gb("中")), 1);
    EXPECT_EQ(m.matchText(1), gb("中"));
    // A four-byte character (U+20000) is one character too.
    EXPECT_EQ(m.execute(gb("\xF0\xA0\x80\x80")), 1);
    // The match length is counted in the caller's bytes, so the four-byte character comes back as
    // four bytes.
    EXPECT_EQ(m.matchText(1).size(), 4u);

    // Bytes that are no character at all are one (unknown) character each and come back as they
    // were; the second byte of "\x81\x7F" is no trail byte, so the pair is two characters.
    m.create("a(.)b", {.ignoreCase = false, .multiline = false, .global = true});
    // "\x80" and "\xFF" each stand alone as one character, so "a(.)b" matches both three-byte runs
    // and the group holds the lone byte.
    ASSERT_EQ(m.execute("a\x80"
                        "b a\xFF"
                        "b"),
              2);
    EXPECT_EQ(m.matchText(1),
              "a\x80"
              "b");
    EXPECT_EQ(m.subMatchText(2, 1), "\xFF");
    // The pair splits into two characters, so two of them sit between "a" and "b" and one "."
    // cannot cover them: no match.
    EXPECT_EQ(m.execute("a\x81\x7F"
                        "b"),
              0);

    // With global, "$1" is filled with each run of the repeated character in turn; the characters
    // between runs are kept as they were.
    m.create(gb("(文+)"), {.ignoreCase = false, .multiline = false, .global = true});
    EXPECT_EQ(m.replace(gb("中文文字文"), gb("[$1]")), gb("中[文文]字[文]"));
}

// Past the engine's step cap execute reports no match rather than running on, and replace hands
// back the input unchanged, unlike a rejected pattern, whose replace gives empty text.
TEST(RegexMatcher, CatastrophicBacktrackingIsCutShortAsNoMatch) {
    const std::string text(40, 'a');
    RegexMatcher m;
    m.create("(a+)+b", {.ignoreCase = false, .multiline = false, .global = false});
    EXPECT_EQ(m.execute(text), 0);
    EXPECT_EQ(m.replace(text, "x"), text);
    m.create("(x+x+)+y|(a|aa)+$", {.ignoreCase = false, .multiline = false, .global = true});
    EXPECT_EQ(m.execute(text + "!"), 0);
    // The same engine still works on sensible input afterwards.
    m.create("(a+)+b", {.ignoreCase = false, .multiline = false, .global = false});
    EXPECT_EQ(m.execute("aab"), 1);
}

// The engine's step cap counts afresh at every starting position: a pattern that backtracks
// hard, but not to the cap, at each of many positions must still be stopped, as a whole call.
// Matches completed before the cap stay.
TEST(RegexMatcher, RunawayCallsStopAtTheCapAndKeepTheMatchesBefore) {
    // Each of the 45 runs ends in "!", so "$" is out of reach from every starting position and the
    // work adds up over the call; the single 1239-byte run instead makes a few positions alone
    // expensive.
    std::string runs;
    for (int i = 0; i < 45; ++i) {
        runs += std::string(27, 'a') + "!";
    }
    const std::string oneRun = std::string(1239, 'a') + "!";
    // matches lists the expected match texts in order; capped is what lastRunCapped must report
    // for the case.
    struct Case {
        const char* pattern;
        std::string text;
        bool global;
        std::vector<std::string> matches;
        bool capped;
    };
    // The digit cases keep "12" and "34" found before the runaway alternative hits the cap.
    // Without global the run stops after "12" and never reaches the runs, so nothing is capped.
    // With "!" reachable the first run matches quickly.
    const std::vector<Case> cases = {
        {"(a|aa)+$", runs, false, {}, true},
        {"(a|aa)+$", oneRun, false, {}, true},
        {"\\d+|(a|aa)+$", "12 34 " + oneRun, true, {"12", "34"}, true},
        {"\\d+|(a|aa)+$", "12 34 " + runs, true, {"12", "34"}, true},
        {"\\d+|(a|aa)+$", "12 34 " + runs, false, {"12"}, false},
        {"(a|aa)+!", runs, false, {std::string(27, 'a') + "!"}, false},
        {"\\d+", "12 34 " + runs, true, {"12", "34"}, false},
    };
    for (const Case& c : cases) {
        RegexMatcher m;
        m.create(c.pattern, {.ignoreCase = false, .multiline = false, .global = c.global});
        const int count = m.execute(c.text);
        std::vector<std::string> got;
        for (int i = 1; i <= count; ++i) {
            got.push_back(m.matchText(i));
        }
        EXPECT_EQ(got, c.matches) << c.pattern << " over " << c.text.size() << " bytes";
        EXPECT_EQ(m.lastRunCapped(), c.capped) << c.pattern << " over " << c.text.size();
        // A capped run is not a rejected pattern: rejectReason stays empty.
        EXPECT_EQ(m.rejectReason(), "") << c.pattern;
    }
}

// Each rejected pattern gives a reason with a one-based character position, one past the end for
// something missing: in "a(b" the ")" is missed at character 4. execute still returns 0 and
// lastRunCapped stays false, keeping the two failure kinds apart.
TEST(RegexMatcher, RejectedPatternsSayWhy) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"a(b", "missing ) at character 4"},
        {"a)b", "unmatched ')' at character 2"},
        {"[z-a]", "range out of order in character class at character 5"},
        {"*a", "nothing to repeat at character 1"},
        {"a{3,2}", "numbers out of order in {} quantifier at character 7"},
        {"[ab", "missing ] at character 4"},
        {"(?x)", "invalid group at character 2"},
    };
    for (const auto& [pattern, reason] : cases) {
        RegexMatcher m;
        m.create(pattern, {.ignoreCase = false, .multiline = false, .global = false});
        EXPECT_EQ(m.execute("ab"), 0) << pattern;
        EXPECT_EQ(m.rejectReason(), reason) << pattern;
        EXPECT_FALSE(m.lastRunCapped()) << pattern;
    }
    // An accepted pattern leaves rejectReason empty after a run.
    RegexMatcher accepted;
    accepted.create("a(b)", {.ignoreCase = false, .multiline = false, .global = false});
    accepted.execute("ab");
    EXPECT_EQ(accepted.rejectReason(), "");
}

// A first match in a long text is looked for in a growing front part; the answers must be those
// of the whole text.
TEST(RegexMatcher, FirstMatchInLongTextsEqualsWholeTextMatch) {
    // Cases put the deciding bytes just past multiples of this length, so a search over too short
    // a front part would answer differently: "x$" over 3 × 64 KiB of "x" matches only the last
    // "x".
    const std::size_t chunk = 64 * 1024;
    struct Case {
        std::string pattern;
        std::string text;
    };
    const std::string xs(chunk - 1, 'x');
    // The lookaround cases need bytes past a cut: "a(?!c)" must skip the first "ac" and land on
    // "ad", and "a\\b" must skip "aa" and land on the "a" before the space.
    const std::vector<Case> cases = {
        {"x$", std::string(3 * chunk, 'x')},
        {"a(?=b)", xs + "ab"},
        {"a(?!c)", xs + "ac" + xs + "ad"},
        {"(x+)y", std::string(5 * chunk, 'x') + "y"},
        {"a\\b", xs + "aa" + xs + "a b"},
        {gb("(中+)文"), xs + gb("中中中中文")},
        {gb("子程序\\s([^,\\n]*)"), std::string(chunk * 2 - 3, ' ') + gb("子程序 名字, 整数型\n")},
        {"nothing", std::string(3 * chunk, 'x')},
        {"^$", std::string(2 * chunk, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        RegexMatcher first;
        first.create(c.pattern, {.ignoreCase = false, .multiline = false, .global = false});
        RegexMatcher all;
        all.create(c.pattern, {.ignoreCase = false, .multiline = false, .global = true});
        const int n = all.execute(c.text);
        // The non-global matcher must answer 1 exactly when the global one finds anything, with
        // the same first match and first group.
        ASSERT_EQ(first.execute(c.text), n > 0 ? 1 : 0);
        EXPECT_EQ(first.matchText(1), all.matchText(1));
        EXPECT_EQ(first.subMatchText(1, 1), all.subMatchText(1, 1));
    }
}

// Texts that lack a literal of the pattern are ruled out before the engine runs; that must never
// change an answer. A top-level alternative that never matches turns the shortcut off.
TEST(RegexMatcher, RuledOutTextsGiveTheEngineAnswer) {
    // The pieces include U+017F and U+212A, which fold to "s" and "k" under Unicode case rules,
    // plus lone bytes, a line break and ".", so ruling out by literal meets texts where folding
    // and character boundaries decide.
    const std::vector<std::string> pieces = {
        gb("子"), gb("程"), gb("序"), "a",    "A",      "k",    "K", gb("\u017f"), gb("\u212a"),
        "\x80",   "\x81",   " ",      "\r\n", gb("中"), "\xB3", "s", "S",          "."};
    const std::vector<std::string> patterns = {
        gb("子程序"), gb("\\.子程序\\s+(\\S+)"), "ak", "AK+s", gb("k中"), gb("程?序a"),
        "a\\.k",      gb("[子]程(序)")};
    // A fixed seed keeps every run on the same texts, so a failure repeats.
    std::mt19937 rng(99);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (const std::string& pattern : patterns) {
        for (const bool ignoreCase : {false, true}) {
            RegexMatcher shortcut;
            shortcut.create(pattern,
                            {.ignoreCase = ignoreCase, .multiline = false, .global = true});
            RegexMatcher plain;
            // The alternative "(?!)" never matches, so answers stay the same while the literal
            // shortcut is off; this matcher is the plain engine answer to compare with.
            plain.create("(?:" + pattern + ")|(?!)",
                         {.ignoreCase = ignoreCase, .multiline = false, .global = true});
            for (int round = 0; round < 3000; ++round) {
                std::string text;
                // Texts of 0 to 12 pieces, the empty text included.
                for (int n = length(rng); n > 0; --n) {
                    text += pieces[pick(rng)];
                }
                const int count = plain.execute(text);
                ASSERT_EQ(shortcut.execute(text), count) << ::testing::PrintToString(text);
                for (int k = 1; k <= count; ++k) {
                    ASSERT_EQ(shortcut.matchText(k), plain.matchText(k));
                }
            }
        }
    }
}

}  // namespace
}  // namespace codelark::regex
