// ECMAScript pattern to PCRE2 pattern, by recursive descent over the ECMAScript grammar with the
// web-compatibility rules (Annex B) that browsers and the VBScript engine follow.
#include "regex/ecma_pattern.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "regex/ecma_class.h"
#include "regex/ecma_lexer.h"

namespace codelark::regex {

namespace {

constexpr int kMaxDepth = 200;
constexpr const char* kLineStart = "(?<![^\\n\\r\\x{2028}\\x{2029}])";
constexpr const char* kLineEnd = "(?![^\\n\\r\\x{2028}\\x{2029}])";
constexpr const char* kAnyButTerminator = "[^\\n\\r\\x{2028}\\x{2029}]";
// A repeated group is copied for its optional iterations only up to this size, so that nested
// repeats cannot blow the pattern up; a larger one keeps PCRE2's own handling of empty iterations.
constexpr std::size_t kMaxCopiedGroup = 8 * 1024;

// What an escape outside a class stands for.
struct AtomEscape {
    enum Kind { Literal, ClassEscape, Backreference, WordBoundary } kind = Literal;
    char32_t value = 0;  // the character, the escape letter or the group number
};

class Translator final {
public:
    Translator(std::u32string_view p, bool ignoreCase, bool multiline, bool named,
               const std::vector<std::vector<std::string>>* knownCopies = nullptr)
        : c_{p, 0},
          p_(p),
          ignoreCase_(ignoreCase),
          multiline_(multiline),
          named_(named),
          knownCopies_(knownCopies) {}

    EcmaTranslation run() {
        EcmaTranslation result;
        scanGroups();
        copiesOf_.resize(static_cast<std::size_t>(groupCount_) + 1);
        disjunction(0);
        if (!failed_ && c_.pos != p_.size()) {
            fail("unmatched ')'");
        }
        if (failed_) {
            result.error = error_;
            result.errorOffset = errorAt_;
            return result;
        }
        if (needsNames_ && !named_) {
            // Guarded repeats add groups of their own: the pattern's groups go out by name.
            return Translator(p_, ignoreCase_, multiline_, true).run();
        }
        if (named_ && mayReferToGroups_ && knownCopies_ == nullptr && hasCopies()) {
            // A back reference may come before the copies of its group: now they are known.
            return Translator(p_, ignoreCase_, multiline_, true, &copiesOf_).run();
        }
        closeRun();
        result.valid = true;
        result.pcre2Pattern = std::move(out_);
        result.groupCount = groupCount_;
        result.groupNames = names_;
        if (named_) {
            result.groupCopies = std::move(copiesOf_);
            std::map<std::size_t, int> index;
            for (auto& [at, copies] : repeatCopies_) {
                index[at] = static_cast<int>(result.repeatCopies.size());
                result.repeatCopies.push_back(std::move(copies));
            }
            result.repeatsAround.resize(static_cast<std::size_t>(groupCount_) + 1);
            for (const auto& [group, repeats] : repeatsAround_) {
                for (const std::size_t at : repeats) {
                    result.repeatsAround[static_cast<std::size_t>(group)].push_back(index[at]);
                }
            }
        }
        if (topAlternatives_ == 1) {
            result.requiredTexts = std::move(runs_);
        }
        return result;
    }

private:
    bool atEnd() const { return c_.atEnd(); }
    char32_t peek(std::size_t ahead = 0) const { return c_.peek(ahead); }
    // The first reason counts: later ones follow from it.
    void fail(const char* reason) {
        if (!failed_) {
            error_ = reason;
            errorAt_ = c_.pos;
        }
        failed_ = true;
    }

    // Group numbers and names are known before parsing: a back reference may come first.
    void scanGroups() {
        bool inClass = false;
        for (std::size_t i = 0; i < p_.size(); ++i) {
            const char32_t c = p_[i];
            if (c == '\\') {
                ++i;
                if (!inClass && i < p_.size() && ((p_[i] >= '1' && p_[i] <= '9') || p_[i] == 'k')) {
                    mayReferToGroups_ = true;
                }
            } else if (inClass) {
                inClass = c != ']';
            } else if (c == '[') {
                inClass = true;
            } else if (c == '(') {
                if (i + 1 < p_.size() && p_[i + 1] == '?') {
                    if (i + 2 < p_.size() && p_[i + 2] == '<' && i + 3 < p_.size() &&
                        p_[i + 3] != '=' && p_[i + 3] != '!') {
                        ++groupCount_;
                        std::size_t end = i + 3;
                        while (end < p_.size() && p_[end] != '>') {
                            ++end;
                        }
                        std::string name;
                        for (std::size_t k = i + 3; k < end; ++k) {
                            appendUtf8(name, p_[k]);
                        }
                        scannedNames_.emplace_back(std::move(name), groupCount_);
                    }
                } else {
                    ++groupCount_;
                }
            }
        }
    }

    // Each returns whether what it read can match the empty text.
    bool disjunction(int depth) {
        if (depth > kMaxDepth) {
            fail("groups nested too deeply");
            return true;
        }
        bool nullable = alternative(depth);
        while (!failed_ && peek() == '|' && !atEnd()) {
            ++c_.pos;
            out_ += '|';
            if (depth == 0) {
                ++topAlternatives_;
            }
            nullable = alternative(depth) || nullable;
        }
        return nullable;
    }

    bool alternative(int depth) {
        bool nullable = true;
        while (!failed_ && !atEnd() && peek() != '|' && peek() != ')') {
            nullable = term(depth) && nullable;
        }
        if (depth == 0) {
            closeRun();
        }
        return nullable;
    }

    bool term(int depth) {
        const char32_t c = peek();
        const std::size_t atomStart = out_.size();
        const std::size_t sourceStart = c_.pos;
        const int groupsBefore = openedGroups_;
        const std::size_t namesBefore = names_.size();
        std::optional<char32_t> literal;
        bool quantifiable = true;
        bool lookahead = false;
        bool nullable = false;
        bool scopedClass = false;  // a class in its own "(?-i:...)": the quantifier goes inside
        switch (c) {
            case '^':
                ++c_.pos;
                out_ += multiline_ ? kLineStart : "^";
                quantifiable = false;
                nullable = true;
                break;
            case '$':
                ++c_.pos;
                out_ += multiline_ ? kLineEnd : "\\z";
                quantifiable = false;
                nullable = true;
                break;
            case '*':
            case '+':
            case '?':
                fail("nothing to repeat");
                return true;
            case '{':
                if (quantifierStartsAt(p_, c_.pos) && peek() == '{') {
                    fail("nothing to repeat");
                    return true;
                }
                ++c_.pos;
                literal = c;
                break;
            case '(':
                nullable = group(depth, quantifiable, lookahead);
                break;
            case '[':
                scopedClass = characterClass();
                break;
            case '.':
                ++c_.pos;
                out_ += kAnyButTerminator;
                break;
            case '\\': {
                ++c_.pos;
                const std::optional<AtomEscape> e = atomEscape();
                if (!e) {
                    fail("invalid escape");
                    return true;
                }
                if (e->kind == AtomEscape::Literal) {
                    literal = e->value;
                } else if (e->kind == AtomEscape::ClassEscape) {
                    appendEscapeClass(static_cast<char>(e->value));
                } else if (e->kind == AtomEscape::Backreference) {
                    appendBackreference(static_cast<int>(e->value));
                    nullable = true;  // the group may be empty or unset
                } else {
                    out_ += e->value == 'b' ? "\\b" : "\\B";
                    quantifiable = false;
                    nullable = true;
                }
                break;
            }
            default:
                ++c_.pos;
                literal = c;
                break;
        }
        if (failed_) {
            return true;
        }
        if (literal) {
            appendLiteral(*literal);
        }
        bool invalid = false;
        const std::optional<Quantifier> q = readQuantifier(c_, invalid);
        if (invalid) {
            fail("numbers out of order in {} quantifier");
        }
        if (failed_) {
            return true;
        }
        if (q && !quantifiable) {
            fail("nothing to repeat");
            return true;
        }
        const std::string repeat =
            q && c == '(' && q->max != 0 ? repeatName(sourceStart, groupsBefore) : std::string();
        if (q && c == '(' && nullable && q->max != q->min && q->max != 0) {
            repeatWithoutEmptyIterations(*q, depth, atomStart, sourceStart, groupsBefore,
                                         namesBefore, repeat);
            if (quantifierStartsAt(p_, c_.pos)) {
                fail("nothing to repeat");  // a quantifier after a quantifier
                return true;
            }
        } else if (q) {
            if (lookahead) {
                out_.insert(atomStart, "(?:");
                out_ += ')';
            } else if (!repeat.empty()) {
                out_.insert(atomStart, "(?:(?<" + repeat + '>');
                out_ += "))";
            }
            // A repeated group costs the engine far more than a repeated class.
            if (scopedClass) {
                out_.pop_back();
            }
            appendPcreQuantifier(out_, *q);
            if (scopedClass) {
                out_ += ')';
            }
            if (quantifierStartsAt(p_, c_.pos)) {
                fail("nothing to repeat");  // a quantifier after a quantifier
                return true;
            }
        }
        if (depth == 0) {
            noteRequired(literal, q);
        }
        return nullable || (q && q->min == 0);
    }

    // An iteration beyond the required ones that matches the empty text does not count in
    // ECMAScript: it fails, and the engine looks for another way through the group or goes on
    // after the repeat. PCRE2 takes such an iteration and stops repeating. Each optional iteration
    // is therefore captured by a group of its own and checked by the callout that follows it; the
    // required ones, which may be empty, go first as a copy of the group.
    void repeatWithoutEmptyIterations(const Quantifier& q, int depth, std::size_t atomStart,
                                      std::size_t sourceStart, int groupsBefore,
                                      std::size_t namesBefore, const std::string& repeat) {
        if (!named_) {
            needsNames_ = true;  // the whole pattern is translated again with named groups
            return;
        }
        std::string atom = out_.substr(atomStart);
        out_.resize(atomStart);
        const Quantifier optional{0, q.max < 0 ? -1 : q.max - q.min, q.lazy};
        if (q.min == 0) {
            appendCheckedIteration(atom, repeat);
            appendPcreQuantifier(out_, optional);
            return;
        }
        const std::string required =
            repeat.empty() ? std::string() : noteRepeatCopy(sourceStart, repeat + "r");
        if (atom.size() > kMaxCopiedGroup) {
            out_ += required.empty() ? "(?:" + atom + ')' : "(?:(?<" + required + '>' + atom + "))";
            appendPcreQuantifier(out_, q);
            return;
        }
        const std::string copy = reread(sourceStart, depth, groupsBefore, namesBefore);
        out_ += required.empty() ? "(?:" + atom + ')' : "(?:(?<" + required + '>' + atom + "))";
        out_ += '{' + std::to_string(q.min) + '}';
        appendCheckedIteration(copy, repeat);
        appendPcreQuantifier(out_, optional);
    }

    // `repeat` names the helper group when the iteration's groups must be cleared.
    void appendCheckedIteration(const std::string& atom, const std::string& repeat) {
        out_ += repeat.empty() ? "(?:(" : "(?:(?<" + repeat + '>';
        out_ += atom + ")(?C" + std::to_string(kEmptyIterationCallout) + "))";
    }

    // ECMAScript clears the groups inside a repeated group at the start of each iteration; PCRE2
    // keeps what an earlier iteration set. Each iteration of such a repeat is therefore held in a
    // helper group, and a group that matched before the start of the last iteration of a repeat
    // around it is taken as not having matched. The name of the helper for the repeated group at
    // `sourceStart`; "" when it holds no groups but its own, which every iteration sets.
    std::string repeatName(std::size_t sourceStart, int groupsBefore) {
        const bool capturing = peekAt(sourceStart + 1) != '?' ||
                               (peekAt(sourceStart + 2) == '<' && peekAt(sourceStart + 3) != '=' &&
                                peekAt(sourceStart + 3) != '!');
        const int firstInner = groupsBefore + (capturing ? 2 : 1);
        if (firstInner > openedGroups_) {
            return {};
        }
        if (!named_) {
            needsNames_ = true;
            return {};
        }
        for (int g = firstInner; g <= openedGroups_; ++g) {
            auto& repeats = repeatsAround_[g];
            if (std::find(repeats.begin(), repeats.end(), sourceStart) == repeats.end()) {
                repeats.push_back(sourceStart);
            }
        }
        return noteRepeatCopy(sourceStart, "r" + std::to_string(sourceStart) + copySuffix_);
    }

    std::string noteRepeatCopy(std::size_t sourceStart, std::string name) {
        repeatCopies_[sourceStart].push_back(name);
        return name;
    }

    char32_t peekAt(std::size_t at) const { return at < p_.size() ? p_[at] : U'\0'; }

    // The group at `sourceStart` translated once more, its groups named as copies.
    std::string reread(std::size_t sourceStart, int depth, int groupsBefore,
                       std::size_t namesBefore) {
        const std::size_t end = c_.pos;
        const int groupsAfter = openedGroups_;
        std::vector<std::pair<std::string, int>> names = names_;
        std::string out = std::move(out_);
        std::string suffix = std::move(copySuffix_);
        out_.clear();
        copySuffix_ = "_" + std::to_string(++copies_);
        copySuffixes_.push_back(copySuffix_);
        c_.pos = sourceStart;
        openedGroups_ = groupsBefore;
        names_.resize(namesBefore);
        bool quantifiable = true;
        bool lookahead = false;
        group(depth, quantifiable, lookahead);
        std::string copy = std::move(out_);
        out_ = std::move(out);
        copySuffix_ = std::move(suffix);
        copySuffixes_.pop_back();
        names_ = std::move(names);
        openedGroups_ = groupsAfter;
        c_.pos = end;
        return copy;
    }

    void appendBackreference(int group) {
        if (std::find(insideGroups_.begin(), insideGroups_.end(), group) != insideGroups_.end()) {
            // Inside its own group a reference finds the group not yet matched (each iteration
            // clears it): it matches the empty text.
            out_ += "(?:)";
            return;
        }
        if (!named_) {
            out_ += "\\g{" + std::to_string(group) + "}";
            return;
        }
        static const std::vector<std::string> none;
        const std::vector<std::string>& copies =
            knownCopies_ != nullptr && static_cast<std::size_t>(group) < knownCopies_->size()
                ? (*knownCopies_)[static_cast<std::size_t>(group)]
                : none;
        // Inside a copy, a group of the same copy is the one of this iteration.
        for (auto suffix = copySuffixes_.rbegin(); suffix != copySuffixes_.rend(); ++suffix) {
            const std::string name = captureName(group, *suffix);
            if (std::find(copies.begin(), copies.end(), name) != copies.end()) {
                out_ += "\\k<" + name + '>';
                return;
            }
        }
        if (copies.size() <= 1) {
            out_ += "\\k<" + captureName(group, "") + '>';
            return;
        }
        // Elsewhere the copy that matched last; the later in the pattern are tried first, since
        // the optional iterations follow the required ones.
        std::string reference = "\\k<" + copies.front() + '>';
        for (auto copy = copies.begin() + 1; copy != copies.end(); ++copy) {
            reference = "(?(<" + *copy + ">)\\k<" + *copy + ">|" + reference + ')';
        }
        out_ += reference;
    }

    bool hasCopies() const {
        return std::any_of(
            copiesOf_.begin(), copiesOf_.end(),
            [](const std::vector<std::string>& copies) { return copies.size() > 1; });
    }

    static std::string captureName(int group, const std::string& suffix) {
        return "g" + std::to_string(group) + suffix;
    }

    // Opens the capturing group of the pattern's group number `group`.
    void openCapture(int group) {
        if (!named_) {
            out_ += '(';
            return;
        }
        std::string name = captureName(group, copySuffix_);
        out_ += "(?<" + name + '>';
        if (static_cast<std::size_t>(group) >= copiesOf_.size()) {
            copiesOf_.resize(static_cast<std::size_t>(group) + 1);
        }
        copiesOf_[static_cast<std::size_t>(group)].push_back(std::move(name));
    }

    bool group(int depth, bool& quantifiable, bool& lookahead) {
        ++c_.pos;
        bool capturing = false;
        if (peek() == '?') {
            const char32_t k = peek(1);
            if (k == ':' || k == '=' || k == '!') {
                c_.pos += 2;
                out_ += "(?";
                out_ += static_cast<char>(k);
                lookahead = k != ':';
            } else if (k == '<' && (peek(2) == '=' || peek(2) == '!')) {
                out_ += "(?<";
                out_ += static_cast<char>(peek(2));
                c_.pos += 3;
                quantifiable = false;
            } else if (k == '<') {
                c_.pos += 2;
                if (!groupName()) {
                    fail("invalid group name");
                    return true;
                }
                openCapture(openedGroups_);
                capturing = true;
            } else {
                fail("invalid group");
                return true;
            }
        } else {
            openCapture(++openedGroups_);
            capturing = true;
        }
        if (capturing) {
            insideGroups_.push_back(openedGroups_);
        }
        const bool nullable = disjunction(depth + 1) || lookahead || !quantifiable;
        if (failed_ || peek() != ')' || atEnd()) {
            fail("missing )");
            return true;
        }
        ++c_.pos;
        out_ += ')';
        if (capturing) {
            insideGroups_.pop_back();
        }
        return nullable;
    }

    // After "(?<": the name and ">", checked and recorded.
    bool groupName() {
        std::string name;
        bool first = true;
        while (!atEnd() && peek() != '>') {
            const char32_t c = peek();
            const auto cp = static_cast<UChar32>(c);
            const bool ok = c == '$' || c == '_' ||
                            (first ? u_hasBinaryProperty(cp, UCHAR_ID_START)
                                   : (u_hasBinaryProperty(cp, UCHAR_ID_CONTINUE) || c == 0x200C ||
                                      c == 0x200D));
            if (!ok) {
                return false;
            }
            appendUtf8(name, c);
            first = false;
            ++c_.pos;
        }
        if (atEnd() || name.empty()) {
            return false;
        }
        ++c_.pos;
        for (const auto& named : names_) {
            if (named.first == name) {
                return false;
            }
        }
        names_.emplace_back(std::move(name), ++openedGroups_);
        return true;
    }

    std::optional<AtomEscape> atomEscape() {
        if (atEnd()) {
            return std::nullopt;
        }
        const char32_t c = peek();
        switch (c) {
            case 'b':
            case 'B':
                ++c_.pos;
                return AtomEscape{AtomEscape::WordBoundary, c};
            case 'd':
            case 'D':
            case 'w':
            case 'W':
            case 's':
            case 'S':
                ++c_.pos;
                return AtomEscape{AtomEscape::ClassEscape, c};
            case 'k':
                if (!scannedNames_.empty()) {
                    return namedReference();
                }
                ++c_.pos;
                return AtomEscape{AtomEscape::Literal, c};
            default:
                break;
        }
        if (c >= '1' && c <= '9') {
            const std::size_t start = c_.pos;
            long long value = 0;
            while (!atEnd() && isDecimalDigit(peek())) {
                value = std::min<long long>(value * 10 + (peek() - '0'), INT_MAX);
                ++c_.pos;
            }
            if (value <= groupCount_) {
                return AtomEscape{AtomEscape::Backreference, static_cast<char32_t>(value)};
            }
            c_.pos = start;
        }
        const std::optional<char32_t> ch = readCharacterEscape(c_, false, !scannedNames_.empty());
        if (!ch) {
            return std::nullopt;
        }
        return AtomEscape{AtomEscape::Literal, *ch};
    }

    std::optional<AtomEscape> namedReference() {
        ++c_.pos;  // 'k'
        if (peek() != '<') {
            return std::nullopt;
        }
        std::size_t end = c_.pos + 1;
        while (end < p_.size() && p_[end] != '>') {
            ++end;
        }
        if (end >= p_.size()) {
            return std::nullopt;
        }
        std::string name;
        for (std::size_t k = c_.pos + 1; k < end; ++k) {
            appendUtf8(name, p_[k]);
        }
        c_.pos = end + 1;
        for (const auto& named : scannedNames_) {
            if (named.first == name) {
                return AtomEscape{AtomEscape::Backreference, static_cast<char32_t>(named.second)};
            }
        }
        return std::nullopt;
    }

    // Whether the class went out in a group of its own, "(?-i:[...])".
    bool characterClass() {
        ++c_.pos;  // '['
        EcmaClass cls;
        if (peek() == '^' && !atEnd()) {
            cls.negated = true;
            ++c_.pos;
        }
        while (!failed_ && !atEnd() && peek() != ']') {
            const std::optional<ClassItem> a = classAtom();
            if (!a) {
                fail("invalid escape in character class");
                return false;
            }
            if (peek() == '-' && c_.has(1) && peek(1) != ']') {
                ++c_.pos;
                const std::optional<ClassItem> b = classAtom();
                if (!b) {
                    fail("invalid escape in character class");
                    return false;
                }
                if (a->escape != 0 || b->escape != 0) {
                    // A class escape at either end: both ends and the dash are members.
                    cls.items.push_back(*a);
                    cls.items.push_back({U'-', U'-', 0});
                    cls.items.push_back(*b);
                } else if (a->low > b->low) {
                    fail("range out of order in character class");
                    return false;
                } else {
                    cls.items.push_back({a->low, b->low, 0});
                }
            } else {
                cls.items.push_back(*a);
            }
        }
        if (failed_ || atEnd()) {
            fail("missing ]");
            return false;
        }
        ++c_.pos;  // ']'
        return appendPcreClass(out_, cls, ignoreCase_);
    }

    std::optional<ClassItem> classAtom() {
        const char32_t c = peek();
        ++c_.pos;
        if (c != '\\') {
            return ClassItem{c, c, 0};
        }
        if (atEnd()) {
            return std::nullopt;
        }
        const char32_t e = peek();
        switch (e) {
            case 'd':
            case 'D':
            case 'w':
            case 'W':
            case 's':
            case 'S':
                ++c_.pos;
                return ClassItem{0, 0, static_cast<char>(e)};
            case 'b':
                ++c_.pos;
                return ClassItem{U'\b', U'\b', 0};
            default:
                break;
        }
        const std::optional<char32_t> ch = readCharacterEscape(c_, true, !scannedNames_.empty());
        if (!ch) {
            return std::nullopt;
        }
        return ClassItem{*ch, *ch, 0};
    }

    void appendLiteral(char32_t cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            out_ += "(?!)";  // a lone surrogate never stands in UTF-8 text
            return;
        }
        if (ignoreCase_) {
            // ECMAScript folds s and k only with their ASCII partners, and the long s and the
            // Kelvin sign only with themselves.
            if (cp == 's' || cp == 'S') {
                out_ += "(?-i:[Ss])";
                return;
            }
            if (cp == 'k' || cp == 'K') {
                out_ += "(?-i:[Kk])";
                return;
            }
            if (cp == 0x17F || cp == 0x212A) {
                out_ += "(?-i:";
                appendPcreChar(out_, cp);
                out_ += ')';
                return;
            }
        }
        appendPcreChar(out_, cp);
    }

    void appendEscapeClass(char e) {
        if (e == 's' || e == 'S') {
            appendWhiteSpaceClass(out_, e == 'S');
        } else {
            out_ += '\\';
            out_ += e;
        }
    }

    // Runs of literals at the top level: every match contains each of them.
    void noteRequired(std::optional<char32_t> literal, const std::optional<Quantifier>& q) {
        if (!literal || !usableInRequiredText(*literal) || (q && q->min == 0)) {
            closeRun();
            return;
        }
        appendUtf8(run_, *literal);
        if (q) {
            closeRun();
        }
    }

    bool usableInRequiredText(char32_t c) const {
        if (c < 0x80) {
            return true;
        }
        if (c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;  // U+FFFD also stands for unreadable bytes
        }
        const auto cp = static_cast<UChar32>(c);
        return !ignoreCase_ || (!u_hasBinaryProperty(cp, UCHAR_CASED) &&
                                !u_hasBinaryProperty(cp, UCHAR_CHANGES_WHEN_CASEMAPPED));
    }

    void closeRun() {
        if (!run_.empty()) {
            runs_.push_back(std::move(run_));
        }
        run_.clear();
    }

    PatternCursor c_;
    std::u32string_view p_;
    bool ignoreCase_;
    bool multiline_;
    bool named_;                     // groups go out named, so that helper groups may be added
    bool needsNames_ = false;        // a repeat needs helper groups
    bool mayReferToGroups_ = false;  // the pattern has something that may be a back reference
    std::string copySuffix_;         // of the names of the groups being translated
    std::vector<std::string> copySuffixes_;  // of the copies being translated, innermost last
    const std::vector<std::vector<std::string>>* knownCopies_;  // from an earlier translation
    // Repeated groups that hold groups of the pattern, by where they start in it: the names of
    // the helper groups of their iterations, and which of them are around each group.
    std::map<std::size_t, std::vector<std::string>> repeatCopies_;
    std::map<int, std::vector<std::size_t>> repeatsAround_;
    std::vector<int> insideGroups_;  // the groups of the pattern open where the parse is
    int copies_ = 0;
    std::vector<std::vector<std::string>> copiesOf_;
    bool failed_ = false;
    std::string error_;
    std::size_t errorAt_ = 0;
    std::string out_;
    int groupCount_ = 0;
    int openedGroups_ = 0;
    std::vector<std::pair<std::string, int>> scannedNames_;
    std::vector<std::pair<std::string, int>> names_;
    int topAlternatives_ = 1;
    std::string run_;
    std::vector<std::string> runs_;
};

}  // namespace

EcmaTranslation translateEcmaPattern(std::u32string_view pattern, bool ignoreCase, bool multiline) {
    return Translator(pattern, ignoreCase, multiline, false).run();
}

}  // namespace codelark::regex
