// PCRE2 driven the way ECMAScript runs a regular expression.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "regex/regex_engine.h"

#include <pcre2.h>

#include <algorithm>

#include "regex/byte_search.h"
#include "regex/ecma_pattern.h"
#include "regex/regex_replace.h"
#include "regex/utf8_mirror.h"
#include "text/gb_text.h"

namespace codelark::regex {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Work caps per starting position: enough for any sensible pattern, small enough that a pattern
// with catastrophic backtracking gives up at one position within a few hundredths of a second.
// PCRE2 starts counting afresh at every position, so the call as a whole is held to
// kRunTimeBudget, looked at each time the engine tries a new starting position.
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr uint32_t kHeapLimitKib = 64 * 1024;
// Machine code pays off only once an engine has read a fair amount of text; until then the
// interpreter runs (a paste reads one short text per engine).
constexpr std::size_t kJitAfterBytes = 128 * 1024;
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 8 * 1024 * 1024;
constexpr uint32_t kParensNestLimit = 1000;

using Clock = std::chrono::steady_clock;

// Looked at by the callout that leads the pattern, on every attempt at a new starting position.
struct RunBudget {
    Clock::time_point deadline;
    uint32_t attempts = 0;

    bool spent() const { return Clock::now() >= deadline; }
};

// The callouts of a run: the leading one of the budgeted form (its data is the budget) and the
// checks of optional iterations that the translation puts into both forms.
int onCallout(pcre2_callout_block* block, void* data) {
    if (block->callout_number == static_cast<uint32_t>(kEmptyIterationCallout)) {
        // The helper group that holds the iteration has just closed.
        const PCRE2_SIZE* ovector = block->offset_vector;
        const uint32_t helper = block->capture_last;
        return ovector[2 * helper] == ovector[2 * helper + 1] ? 1 : 0;
    }
    if (data == nullptr) {
        return 0;
    }
    auto* budget = static_cast<RunBudget*>(data);
    // Each attempt is held to kMatchLimit steps, so a few of them between two looks at the clock
    // cannot overrun the budget by much; most attempts fail at once, and the clock costs more.
    constexpr uint32_t kAttemptsPerLook = 8;
    if (++budget->attempts % kAttemptsPerLook != 0) {
        return 0;
    }
    return budget->spent() ? PCRE2_ERROR_MATCHLIMIT : 0;
}

// First-match runs over long texts convert and match a growing front part first.
constexpr std::size_t kGrowingThreshold = 64 * 1024;

// The callout that keeps a run within its time budget costs more than the matching itself on a
// pattern that many positions may start (every letter for [a-z]+): a text of the usual size is
// first run without it, with each starting position held to a step limit that keeps the whole run
// short (the limit times the positions). A run that reaches that limit anywhere is run again with
// the budget; one that does not has found exactly what the budgeted run finds, since no
// starting position came near the budgeted run's own limit.
constexpr std::size_t kQuickRunSteps = 32'000'000;
constexpr uint32_t kQuickRunFewestStepsPerStart = 2'000;

std::size_t nextCharEnd(std::string_view utf8, std::size_t pos) {
    if (pos >= utf8.size()) {
        return pos + 1;
    }
    std::size_t i = pos + 1;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) {
        ++i;
    }
    return i;
}

// Byte searches for the texts every match contains, longest first, a few at most. A character has
// exactly one GB18030 form; the round trip keeps out anything that would not come back the same.
std::vector<ByteSearcher> requiredSearchers(std::vector<std::string> texts, bool ignoreCase) {
    constexpr std::size_t kMaxSearches = 3;
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
    std::vector<ByteSearcher> searchers;
    for (const std::string& utf8 : texts) {
        std::string gb = text::fromUtf8(utf8);
        if (gbToUtf8(gb) == utf8 && searchers.size() < kMaxSearches) {
            searchers.emplace_back(std::move(gb), ignoreCase);
        }
    }
    return searchers;
}

}  // namespace

std::string_view MatchList::value(int match, int group) const {
    if (match < 0 || match >= count() || group < 0 || group > groupCount) {
        return {};
    }
    const std::size_t k = 2 * (static_cast<std::size_t>(match) * (groupCount + 1) + group);
    if (spans[k] == npos) {
        return {};
    }
    return std::string_view(pieces).substr(spans[k], spans[k + 1]);
}

struct RegexEngine::Compiled {
    pcre2_code* code = nullptr;
    pcre2_code* quickCode = nullptr;  // the pattern without the budget's callout; may be null
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    pcre2_match_context* quickContext = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    int groupCount = 0;
    /// Per group of the pattern (0: the whole match), PCRE2's numbers of its copies.
    std::vector<std::vector<uint32_t>> groupSlots;
    /// Per repeated group that holds others, PCRE2's numbers of the helper groups that hold its
    /// iterations; per group of the pattern, the repeats around it.
    std::vector<std::vector<uint32_t>> repeatSlots;
    std::vector<std::vector<int>> repeatsAround;
    std::vector<std::pair<std::string, int>> groupNames;
    std::vector<ByteSearcher> required;  // GB18030 forms of the texts every match contains
    Utf8Mirror mirror;
    std::size_t bytesRead = 0;
    uint32_t jitModes = 0;
    RunBudget budget;

    ~Compiled() {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(quickContext);
        pcre2_match_context_free(matchContext);
        pcre2_match_data_free(matchData);
        pcre2_code_free(quickCode);
        pcre2_code_free(code);
    }

    int match(std::string_view subject, std::size_t start, uint32_t options) {
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                           start, options | PCRE2_NO_UTF_CHECK, matchData, matchContext);
    }

    // Of several copies the one that matched last: the text goes forwards, so it ends last (or,
    // empty, starts last). Its span, or npos for both when none matched.
    static std::pair<std::size_t, std::size_t> latest(const std::vector<uint32_t>& slots,
                                                      const PCRE2_SIZE* ovector, int rc) {
        std::size_t start = npos;
        std::size_t end = npos;
        for (const uint32_t slot : slots) {
            const bool set = static_cast<int>(slot) < rc && ovector[2 * slot] != PCRE2_UNSET;
            if (set && (start == npos || ovector[2 * slot + 1] > end ||
                        (ovector[2 * slot + 1] == end && ovector[2 * slot] > start))) {
                start = ovector[2 * slot];
                end = ovector[2 * slot + 1];
            }
        }
        return {start, end};
    }

    void appendSpans(int rc, std::vector<std::size_t>& spans) const {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
        for (std::size_t g = 0; g < groupSlots.size(); ++g) {
            auto [start, end] = latest(groupSlots[g], ovector, rc);
            if (start != npos && g < repeatsAround.size()) {
                for (const int repeat : repeatsAround[g]) {
                    const std::size_t iteration =
                        latest(repeatSlots[static_cast<std::size_t>(repeat)], ovector, rc).first;
                    if (iteration != npos && start < iteration) {
                        start = npos;  // cleared by the last iteration, which did not set it
                        end = npos;
                    }
                }
            }
            spans.push_back(start);
            spans.push_back(end);
        }
    }

    void noteRead(std::size_t bytes, uint32_t jitMode) {
        bytesRead += bytes;
        if (bytesRead >= kJitAfterBytes && (jitModes & jitMode) == 0) {
            jitModes |= jitMode;
            pcre2_jit_compile(code, jitMode);  // when it cannot, the interpreter goes on
            if (quickCode != nullptr && jitMode == PCRE2_JIT_COMPLETE) {
                pcre2_jit_compile(quickCode, jitMode);
            }
            if (jitStack == nullptr) {
                jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
                pcre2_jit_stack_assign(matchContext, nullptr, jitStack);
                if (quickContext != nullptr) {
                    pcre2_jit_stack_assign(quickContext, nullptr, jitStack);
                }
            }
        }
    }

    // ECMAScript's global run: after an empty match the next search starts one character on.
    // False when a call reached the cap; `spans` then holds the matches completed before.
    bool collectAll(bool global, std::vector<std::size_t>& spans) {
        mirror.convertAll();
        noteRead(mirror.utf8().size(), PCRE2_JIT_COMPLETE);
        const std::string_view subject = mirror.utf8();
        if (quickCode != nullptr && subject.size() > 0 &&
            kQuickRunSteps / subject.size() >= kQuickRunFewestStepsPerStart) {
            pcre2_set_match_limit(quickContext,
                                  static_cast<uint32_t>(std::min<std::size_t>(
                                      kQuickRunSteps / subject.size(), kMatchLimit / 4)));
            if (globalRun(quickCode, quickContext, global, subject, spans, false)) {
                return true;
            }
            spans.clear();
        }
        return globalRun(code, matchContext, global, subject, spans, true);
    }

    bool globalRun(pcre2_code* pattern, pcre2_match_context* context, bool global,
                   std::string_view subject, std::vector<std::size_t>& spans, bool budgeted) {
        std::size_t pos = 0;
        while (pos <= subject.size()) {
            const int rc = pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                       subject.size(), pos, PCRE2_NO_UTF_CHECK, matchData, context);
            if (rc == PCRE2_ERROR_NOMATCH) {
                break;
            }
            if (rc < 0) {
                return false;
            }
            appendSpans(rc, spans);
            if (!global) {
                break;
            }
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
            pos = ovector[1] == ovector[0] ? nextCharEnd(subject, ovector[1]) : ovector[1];
            if (budgeted && budget.spent()) {
                return pos > subject.size();
            }
        }
        return true;
    }

    // The first match of a long text, converting only as much of it as the engine needs to see:
    // a run that reaches the end of the converted part asks for more (partial matching).
    bool collectFirst(std::vector<std::size_t>& spans) {
        std::size_t chunk = kGrowingThreshold;
        std::size_t pos = 0;
        while (true) {
            const std::size_t before = mirror.utf8().size();
            mirror.extendTo(chunk);
            const bool complete = mirror.complete();
            const std::string_view subject = mirror.utf8();
            noteRead(subject.size() - before,
                     complete ? PCRE2_JIT_COMPLETE : PCRE2_JIT_PARTIAL_HARD);
            const int rc = match(subject, pos, complete ? 0 : PCRE2_PARTIAL_HARD);
            if (rc > 0) {
                appendSpans(rc, spans);
                return true;
            }
            if (rc == PCRE2_ERROR_NOMATCH) {
                if (complete) {
                    return true;
                }
                pos = subject.size();  // no match starts before the converted end
            } else if (rc == PCRE2_ERROR_PARTIAL) {
                pos = pcre2_get_ovector_pointer(matchData)[0];  // nothing starts earlier
            } else {
                return false;
            }
            chunk *= 2;
        }
    }
};

RegexEngine::RegexEngine(std::string pattern, bool ignoreCase, bool multiline, bool global)
    : pattern_(std::move(pattern)),
      ignoreCase_(ignoreCase),
      multiline_(multiline),
      global_(global) {}

RegexEngine::~RegexEngine() = default;

bool RegexEngine::compile() {
    if (compileTried_) {
        return compiled_ != nullptr;
    }
    compileTried_ = true;
    const EcmaTranslation t =
        translateEcmaPattern(codePoints(gbToUtf8(pattern_)), ignoreCase_, multiline_);
    if (!t.valid) {
        rejectReason_ = t.error + " at character " + std::to_string(t.errorOffset + 1);
        return false;
    }
    auto c = std::make_unique<Compiled>();
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    if (cc == nullptr) {
        rejectReason_ = "out of memory";
        return false;
    }
    pcre2_set_parens_nest_limit(cc, kParensNestLimit);
    pcre2_set_newline(cc, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    const uint32_t options =
        PCRE2_UTF | PCRE2_MATCH_UNSET_BACKREF | (ignoreCase_ ? PCRE2_CASELESS : 0);
    // The callout in front runs once for every starting position the engine tries.
    const std::string budgeted = "(?C1)(?:" + t.pcre2Pattern + ")";
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(budgeted.data()), budgeted.size(), options,
                            &error, &errorOffset, cc);
    if (c->code != nullptr) {
        int quickError = 0;
        PCRE2_SIZE quickErrorOffset = 0;
        c->quickCode =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(t.pcre2Pattern.data()),
                          t.pcre2Pattern.size(), options, &quickError, &quickErrorOffset, cc);
    }
    pcre2_compile_context_free(cc);
    if (c->code == nullptr) {
        PCRE2_UCHAR message[256];
        if (pcre2_get_error_message(error, message, sizeof message) > 0) {
            rejectReason_ = reinterpret_cast<const char*>(message);
        } else {
            rejectReason_ = "rejected by the engine";
        }
        return false;
    }
    c->matchData = pcre2_match_data_create_from_pattern(c->code, nullptr);
    c->matchContext = pcre2_match_context_create(nullptr);
    if (c->matchData == nullptr || c->matchContext == nullptr) {
        rejectReason_ = "out of memory";
        return false;
    }
    pcre2_set_match_limit(c->matchContext, kMatchLimit);
    pcre2_set_heap_limit(c->matchContext, kHeapLimitKib);
    pcre2_set_callout(c->matchContext, onCallout, &c->budget);
    // Without its quick form (it cannot be compiled or no memory is left) every run is budgeted.
    c->quickContext = pcre2_match_context_create(nullptr);
    if (c->quickCode == nullptr || c->quickContext == nullptr) {
        pcre2_code_free(c->quickCode);
        c->quickCode = nullptr;
    } else {
        pcre2_set_heap_limit(c->quickContext, kHeapLimitKib);
        pcre2_set_callout(c->quickContext, onCallout, nullptr);
    }
    c->groupCount = t.groupCount;
    // PCRE2's numbers of the named groups.
    const auto numbersOf = [&c](const std::vector<std::string>& names) {
        std::vector<uint32_t> slots;
        for (const std::string& name : names) {
            const int number = pcre2_substring_number_from_name(
                c->code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
            if (number > 0) {
                slots.push_back(static_cast<uint32_t>(number));
            }
        }
        return slots;
    };
    c->groupSlots.push_back({0});
    for (int g = 1; g <= t.groupCount; ++g) {
        c->groupSlots.push_back(t.groupCopies.empty()
                                    ? std::vector<uint32_t>{static_cast<uint32_t>(g)}
                                    : numbersOf(t.groupCopies[static_cast<std::size_t>(g)]));
    }
    for (const std::vector<std::string>& names : t.repeatCopies) {
        c->repeatSlots.push_back(numbersOf(names));
    }
    c->repeatsAround = t.repeatsAround;
    c->groupNames = t.groupNames;
    c->required = requiredSearchers(t.requiredTexts, ignoreCase_);
    compiled_ = std::move(c);
    return true;
}

std::vector<std::size_t> RegexEngine::findSpans(std::string_view text) {
    std::vector<std::size_t> spans;
    lastRunCapped_ = false;
    Compiled& c = *compiled_;
    for (const ByteSearcher& required : c.required) {
        if (required.find(text) == npos) {
            return spans;
        }
    }
    c.budget.deadline = Clock::now() + runTimeBudget(text.size());
    c.mirror.reset(text);
    const bool done = (!global_ && text.size() > kGrowingThreshold) ? c.collectFirst(spans)
                                                                    : c.collectAll(global_, spans);
    lastRunCapped_ = !done;
    if (spans.empty()) {
        return spans;
    }
    // Back to byte offsets of the original text.
    std::vector<std::size_t> offsets;
    offsets.reserve(spans.size());
    for (const std::size_t s : spans) {
        if (s != npos) {
            offsets.push_back(s);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    std::vector<std::size_t> mapped = offsets;
    c.mirror.mapToGb(mapped);
    for (std::size_t& s : spans) {
        if (s != npos) {
            s = mapped[static_cast<std::size_t>(
                std::lower_bound(offsets.begin(), offsets.end(), s) - offsets.begin())];
        }
    }
    return spans;
}

std::optional<std::shared_ptr<const MatchList>> RegexEngine::execute(std::string_view text) {
    if (!compile()) {
        return std::nullopt;
    }
    const std::vector<std::size_t> spans = findSpans(text);
    if (spans.empty()) {
        return std::shared_ptr<const MatchList>();
    }
    auto list = std::make_shared<MatchList>();
    list->groupCount = compiled_->groupCount;
    list->spans.reserve(spans.size());
    const std::size_t perMatch = 2 * (static_cast<std::size_t>(list->groupCount) + 1);
    for (std::size_t k = 0; k < spans.size(); k += 2) {
        if (k % perMatch == 0) {
            list->starts.push_back(spans[k]);
        }
        if (spans[k] == npos || spans[k + 1] < spans[k]) {
            list->spans.push_back(npos);
            list->spans.push_back(0);
            continue;
        }
        list->spans.push_back(list->pieces.size());
        list->spans.push_back(spans[k + 1] - spans[k]);
        list->pieces.append(text.substr(spans[k], spans[k + 1] - spans[k]));
    }
    return std::shared_ptr<const MatchList>(std::move(list));
}

std::optional<std::string> RegexEngine::replace(std::string_view text,
                                                std::string_view replacement) {
    if (!compile()) {
        return std::nullopt;
    }
    std::vector<std::size_t> spans = findSpans(text);
    if (lastRunCapped_) {
        spans.clear();  // a replacement of some of the matches would pass for all of them
    }
    return substituteMatches(text, spans, compiled_->groupCount, compiled_->groupNames,
                             replacement);
}

}  // namespace codelark::regex
