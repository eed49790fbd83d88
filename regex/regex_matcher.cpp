/*
 * Forwards creation, execution and replacement to one shared RegexEngine and keeps the match list
 * of the last execute, so the accessors can read matches and groups by 1-based number and turn it
 * into the list's 0-based index. Copies share both the engine and that list through shared_ptr, so
 * destroying one copy leaves the others working. Until create succeeds, every call gives the empty
 * text, 0 or npos. Only execute changes the stored matches; replace leaves them as they were.
 */
#include "regex/regex_matcher.h"

#include <new>

#include "regex/regex_engine.h"

namespace codelark::regex {

RegexMatcher::RegexMatcher() = default;
// Releases only this matcher's hold; copies keep the shared engine and matches alive.
RegexMatcher::~RegexMatcher() {
    destroy();
}
RegexMatcher::RegexMatcher(const RegexMatcher&) = default;
RegexMatcher& RegexMatcher::operator=(const RegexMatcher&) = default;
RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;

bool RegexMatcher::create(std::string_view pattern, RegexFlags flags) {
    lastMatches_.reset();
    engine_.reset();
    lastCount_ = 0;
    lastRunCapped_ = false;
    // The non-throwing new turns an allocation failure into a false return. The old engine and
    // matches are already gone by then, so a failed create leaves an empty matcher.
    RegexEngine* engine = new (std::nothrow)
        RegexEngine(std::string(pattern), flags.ignoreCase, flags.multiline, flags.global);
    if (engine == nullptr) {
        return false;
    }
    engine_.reset(engine);
    return true;
}

std::string RegexMatcher::pattern() const {
    return engine_ ? engine_->pattern() : std::string();
}

std::string RegexMatcher::replace(std::string_view text, std::string_view replacement) {
    if (!engine_) {
        return {};
    }
    return engine_->replace(text, replacement).value_or(std::string());
}

int RegexMatcher::execute(std::string_view text) {
    lastMatches_.reset();
    lastCount_ = 0;
    lastRunCapped_ = false;
    if (!engine_) {
        return 0;
    }
    auto result = engine_->execute(text);
    // The capped flag is taken only when the pattern compiled; a rejected pattern leaves it false.
    lastRunCapped_ = result.has_value() && engine_->lastRunCapped();
    // An empty optional means the pattern was rejected, and a null list means nothing matched;
    // both leave the count at 0.
    if (result && *result) {
        lastMatches_ = std::move(*result);
        lastCount_ = lastMatches_->count();
    }
    return lastCount_;
}

std::size_t RegexMatcher::matchStart(int i) const {
    // Converts from 1-based: i = 1 reads starts[0]; 0, negative or too large gives npos.
    if (!lastMatches_ || i < 1 || static_cast<std::size_t>(i) > lastMatches_->starts.size()) {
        return std::string_view::npos;
    }
    return lastMatches_->starts[static_cast<std::size_t>(i - 1)];
}

std::string RegexMatcher::matchText(int i) const {
    // An out-of-range i - 1 reaches MatchList::value, which gives "" for it.
    return lastMatches_ ? std::string(lastMatches_->value(i - 1, 0)) : std::string();
}

std::string RegexMatcher::subMatchText(int i, int j) const {
    // j = 0 would be the whole match, so it is refused here and group numbers start at 1.
    if (!lastMatches_ || j < 1) {
        return {};
    }
    return std::string(lastMatches_->value(i - 1, j));
}

int RegexMatcher::subMatchCount() const {
    return (lastCount_ == 0 || !lastMatches_) ? 0 : lastMatches_->groupCount;
}

void RegexMatcher::destroy() {
    engine_.reset();
    lastMatches_.reset();
}

RegexMatcher RegexMatcher::copy() const {
    return *this;
}

std::string RegexMatcher::rejectReason() const {
    return engine_ ? engine_->rejectReason() : std::string();
}

}  // namespace codelark::regex
