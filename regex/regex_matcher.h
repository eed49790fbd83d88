#pragma once
// The program's only regular-expression facility. A RegexMatcher holds one engine (a pattern and
// three flags) and the matches of its last run, and hands out matches and groups by 1-based
// number. Patterns have ECMAScript syntax and meaning (that of the VBScript RegExp object);
// texts go in and come out as GB18030 bytes, and the engine matches characters, not bytes.
//
// No call fails: a missing engine, a pattern the engine rejects or an index out of range give the
// empty text, 0 or no matches, and a run that reaches the engine's work cap gives the matches it
// completed before. Those who want to know why can ask afterwards (rejectReason, lastRunCapped).
//
// Copies (copy() or the copy constructor) share the engine and the last matches with the source.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace codelark::regex {

class RegexEngine;
struct MatchList;

/// How a pattern runs: letters regardless of case, ^ and $ at every line, and every match
/// rather than the first.
struct RegexFlags {
    bool ignoreCase = true;
    bool multiline = true;
    bool global = true;
};

class RegexMatcher final {
public:
    RegexMatcher();
    ~RegexMatcher();
    RegexMatcher(const RegexMatcher&);
    RegexMatcher& operator=(const RegexMatcher&);
    RegexMatcher(RegexMatcher&&) noexcept;
    RegexMatcher& operator=(RegexMatcher&&) noexcept;

    /// Drops the previous matches and engine and makes a fresh engine with these settings. The
    /// pattern is not checked here. False only when no engine can be made.
    bool create(std::string_view pattern, RegexFlags flags = {});
    /// The engine's pattern; "" without an engine.
    std::string pattern() const;
    /// The text with the first match (all matches when global) replaced; the replacement may use
    /// $1..$99, $&, $`, $' and $$. "" without an engine or with a rejected pattern. Leaves the
    /// last matches alone.
    std::string replace(std::string_view text, std::string_view replacement);
    /// Runs the engine over the text; its matches replace the last ones. Returns their number
    /// (0 or 1 unless global).
    int execute(std::string_view text);
    int matchCount() const { return lastCount_; }
    /// Match i (1-based) of the last run.
    std::string matchText(int i) const;
    /// Byte offset of match i (1-based) in the text of the last run; npos when there is none.
    std::size_t matchStart(int i) const;
    /// Group j (1-based) of match i (1-based); "" for a group that took no part.
    std::string subMatchText(int i, int j) const;
    /// The number of capturing groups; 0 when the last run found nothing.
    int subMatchCount() const;
    /// Releases the engine and the last matches.
    void destroy();
    /// A matcher sharing this one's engine and last matches.
    RegexMatcher copy() const;

    /// Once a run has tried the pattern: why the engine rejected it; "" when it did not.
    std::string rejectReason() const;
    /// Whether the last execute stopped at the engine's work cap before the end of the text.
    bool lastRunCapped() const { return lastRunCapped_; }

private:
    std::shared_ptr<RegexEngine> engine_;
    std::shared_ptr<const MatchList> lastMatches_;
    std::int32_t lastCount_ = 0;
    bool lastRunCapped_ = false;
};

}  // namespace codelark::regex
