#pragma once
// The engine object behind RegexMatcher: one pattern with its three flags, compiled by PCRE2 on
// first use and run over GB18030 texts with ECMAScript's meaning. Every engine call is capped in
// the work it may do; a run that reaches the cap counts as finding nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codelark::search {

/// The matches of one run, each with its groups, cut from the text.
struct MatchList {
    int groupCount = 0;
    std::string pieces;  // the matched texts, one after another
    /// Per match, for the whole match and each group: offset into `pieces` and length; the offset
    /// is npos for a group that took no part.
    std::vector<std::size_t> spans;

    int count() const { return static_cast<int>(spans.size() / (2 * (groupCount + 1))); }
    /// Group 0 is the whole match; "" for indexes out of range and groups that took no part.
    std::string_view value(int match, int group) const;
};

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

private:
    struct Compiled;

    bool compile();
    /// Byte spans of the matches in `text`, 2 * (groups + 1) offsets per match (npos for a group
    /// that took no part). Empty when nothing matched or a call reached the cap.
    std::vector<std::size_t> findSpans(std::string_view text);

    std::string pattern_;
    bool ignoreCase_;
    bool multiline_;
    bool global_;
    bool compileTried_ = false;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace codelark::search
