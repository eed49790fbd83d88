#pragma once
// The engine object behind RegexMatcher: one pattern with its three flags, compiled by PCRE2 on
// first use and run over GB18030 texts with ECMAScript's meaning. Every call is capped in the work
// it may do, in steps at any one starting position and in time over all of them together
// (PCRE2 counts steps afresh at each starting position and does not tell them): a run that
// reaches the cap keeps the matches it had completed before and says that it was capped.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codelark::regex {

/// The matches of one run, each with its groups, cut from the text.
struct MatchList {
    int groupCount = 0;
    std::string pieces;  // the matched texts, one after another
    /// Per match, for the whole match and each group: offset into `pieces` and length; the offset
    /// is npos for a group that took no part.
    std::vector<std::size_t> spans;
    /// Per match, the byte offset of the whole match in the text that was run.
    std::vector<std::size_t> starts;

    int count() const { return static_cast<int>(spans.size() / (2 * (groupCount + 1))); }
    /// Group 0 is the whole match; "" for indexes out of range and groups that took no part.
    std::string_view value(int match, int group) const;
};

/// How long one call (execute or replace) may run over all starting positions together: a base
/// that a runaway pattern on a short text uses up, and a share per byte that a sensible pattern
/// needs many times over to read a long text, even on a busy machine.
inline std::chrono::milliseconds runTimeBudget(std::size_t textBytes) {
    constexpr std::size_t kBytesPerMillisecond = 10'000;
    return std::chrono::milliseconds(500 + textBytes / kBytesPerMillisecond);
}

class RegexEngine final {
public:
    RegexEngine(std::string pattern, bool ignoreCase, bool multiline, bool global);
    ~RegexEngine();
    RegexEngine(const RegexEngine&) = delete;
    RegexEngine& operator=(const RegexEngine&) = delete;

    const std::string& pattern() const { return pattern_; }

    /// The matches over `text` (only the first unless global). nullopt when the pattern is
    /// rejected; a null list when nothing matched.
    std::optional<std::shared_ptr<const MatchList>> execute(std::string_view text);
    /// The text with the matches replaced; nullopt when the pattern is rejected.
    std::optional<std::string> replace(std::string_view text, std::string_view replacement);

    /// Why the pattern was rejected ("" while it is not, or before the first run).
    const std::string& rejectReason() const { return rejectReason_; }
    /// Whether the last run reached the work cap before it had looked at the whole text.
    bool lastRunCapped() const { return lastRunCapped_; }

private:
    struct Compiled;

    bool compile();
    /// Byte spans of the matches in `text`, 2 * (groups + 1) offsets per match (npos for a group
    /// that took no part). Empty when nothing matched; when a call reached the cap, the matches
    /// found before it.
    std::vector<std::size_t> findSpans(std::string_view text);

    std::string pattern_;
    bool ignoreCase_;
    bool multiline_;
    bool global_;
    bool compileTried_ = false;
    bool lastRunCapped_ = false;
    std::string rejectReason_;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace codelark::regex
