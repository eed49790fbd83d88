// ECMAScript pattern to PCRE2 pattern, by recursive descent over the ECMAScript grammar with the
// web-compatibility rules (Annex B) that browsers and the VBScript engine follow.
#include "search/ecma_pattern.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "search/ecma_class.h"

namespace codelark::search {

namespace {

// Caps group nesting so the recursive descent stays bounded; deeper patterns fail instead.
constexpr int kMaxDepth = 200;
// No character other than a line terminator may stand before this point, so it holds at the text
// start or after LF, CR, U+2028 or U+2029; this is multiline "^", and kLineEnd is the same rule
// after the point for "$".
constexpr const char* kLineStart = "(?<![^\\n\\r\\x{2028}\\x{2029}])";
constexpr const char* kLineEnd = "(?![^\\n\\r\\x{2028}\\x{2029}])";
// ECMAScript "." matches any character except these four line terminators.
constexpr const char* kAnyButTerminator = "[^\\n\\r\\x{2028}\\x{2029}]";

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool isOctal(char32_t c) {
    return c >= '0' && c <= '7';
}
int hexValue(char32_t c) {
    if (isDigit(c)) {
        return static_cast<int>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c - 'A' + 10);
    }
    return -1;
}
bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t cp) {
    char buffer[4];
    int32_t n = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), n, static_cast<UChar32>(cp));
    out.append(buffer, static_cast<std::size_t>(n));
}

struct Quantifier {
    int min = 0;
    int max = -1;  // -1: no upper bound
    bool lazy = false;
};

// What an escape outside a class stands for.
struct AtomEscape {
    enum Kind { Literal, ClassEscape, Backreference, WordBoundary } kind = Literal;
    char32_t value = 0;  // the character, the escape letter or the group number
};

// Parsing needs a prescan and then a single pass. scanGroups counts groups first, and disjunction
// parses while writing PCRE2 text into out_. A failure sets failed_ for good, and every step
// checks it.
class Translator final {
public:
    Translator(std::u32string_view p, bool ignoreCase, bool multiline)
        : p_(p), ignoreCase_(ignoreCase), multiline_(multiline) {}

    EcmaTranslation run() {
        EcmaTranslation result;
        if (!scanGroups()) {
            return result;
        }
        disjunction(0);
        // Leftover input is an error: for "a)b", alternative stops at ")", disjunction returns,
        // and pos_ is 1 rather than 3.
        if (failed_ || pos_ != p_.size()) {
            return result;
        }
        closeRun();
        result.valid = true;
        result.pcre2Pattern = std::move(out_);
        result.groupCount = groupCount_;
        result.groupNames = names_;
        // Required texts hold only without a top-level "|": with "ab|cd", neither "ab" nor "cd" is
        // in every match.
        if (topAlternatives_ == 1) {
            result.requiredTexts = std::move(runs_);
        }
        return result;
    }

private:
    bool atEnd() const { return pos_ >= p_.size(); }
    char32_t peek(std::size_t ahead = 0) const {
        return pos_ + ahead < p_.size() ? p_[pos_ + ahead] : U'\0';
    }
    bool has(std::size_t ahead) const { return pos_ + ahead < p_.size(); }
    void fail() { failed_ = true; }

    // Group numbers and names are known before parsing: a back reference may come first.
    bool scanGroups() {
        bool inClass = false;
        for (std::size_t i = 0; i < p_.size(); ++i) {
            const char32_t c = p_[i];
            if (c == '\\') {
                ++i;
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
        return true;
    }

    void disjunction(int depth) {
        if (depth > kMaxDepth) {
            fail();
            return;
        }
        alternative(depth);
        while (!failed_ && peek() == '|' && !atEnd()) {
            ++pos_;
            out_ += '|';
            // Only top-level bars count, so "a(b|c)d" still has one alternative and keeps its
            // runs.
            if (depth == 0) {
                ++topAlternatives_;
            }
            alternative(depth);
        }
    }

    void alternative(int depth) {
        // Stops at "|" or ")" without consuming it; disjunction takes the bar, and group takes the
        // parenthesis.
        while (!failed_ && !atEnd() && peek() != '|' && peek() != ')') {
            term(depth);
        }
        // Closing the run here keeps literals from joining across a top-level "|".
        if (depth == 0) {
            closeRun();
        }
    }

    void term(int depth) {
        const char32_t c = peek();
        // Remembers where the atom's output begins, so a quantified lookahead can be wrapped
        // afterwards.
        const std::size_t atomStart = out_.size();
        std::optional<char32_t> literal;
        bool quantifiable = true;
        bool lookahead = false;
        switch (c) {
            case '^':
                ++pos_;
                // Outside multiline, "$" becomes "\z" because PCRE2's "$" would also match before
                // a final newline, which ECMAScript's does not.
                out_ += multiline_ ? kLineStart : "^";
                quantifiable = false;
                break;
            case '$':
                ++pos_;
                out_ += multiline_ ? kLineEnd : "\\z";
                quantifiable = false;
                break;
            case '*':
            case '+':
            case '?':
                fail();  // nothing to repeat
                return;
            // A "{" that does not start a valid brace quantifier is a literal brace, as in "{a"; a
            // valid one with nothing to repeat, as in "{2}", fails.
            case '{':
                if (braceQuantifierAt(pos_)) {
                    fail();
                    return;
                }
                ++pos_;
                literal = c;
                break;
            case '(':
                group(depth, quantifiable, lookahead);
                break;
            case '[':
                characterClass();
                break;
            case '.':
                ++pos_;
                out_ += kAnyButTerminator;
                break;
            case '\\': {
                ++pos_;
                const std::optional<AtomEscape> e = atomEscape();
                if (!e) {
                    fail();
                    return;
                }
                if (e->kind == AtomEscape::Literal) {
                    literal = e->value;
                } else if (e->kind == AtomEscape::ClassEscape) {
                    appendEscapeClass(static_cast<char>(e->value));
                } else if (e->kind == AtomEscape::Backreference) {
                    out_ += "\\g{" + std::to_string(e->value) + "}";
                } else {
                    // Word boundaries are assertions, so they take no quantifier.
                    out_ += e->value == 'b' ? "\\b" : "\\B";
                    quantifiable = false;
                }
                break;
            }
            default:
                ++pos_;
                literal = c;
                break;
        }
        if (failed_) {
            return;
        }
        if (literal) {
            appendLiteral(*literal);
        }
        const std::optional<Quantifier> q = quantifier();
        if (failed_) {
            return;
        }
        // Quantifying "^", "$", "\b", "\B" or a lookbehind fails, e.g. "^*".
        if (q && !quantifiable) {
            fail();
            return;
        }
        if (q) {
            // A quantified lookahead is allowed; the quantifier is put on a non-capturing group
            // around it, e.g. "(?:(?=a))*".
            if (lookahead) {
                out_.insert(atomStart, "(?:");
                out_ += ')';
            }
            appendQuantifier(*q);
            if (quantifierStartsAt(pos_)) {
                fail();  // a quantifier after a quantifier
                return;
            }
        }
        // Only top-level terms feed required texts; a top-level group has no literal and so ends
        // the current run.
        if (depth == 0) {
            noteRequired(literal, q);
        }
    }

    void group(int depth, bool& quantifiable, bool& lookahead) {
        ++pos_;
        if (peek() == '?') {
            const char32_t k = peek(1);
            if (k == ':' || k == '=' || k == '!') {
                pos_ += 2;
                out_ += "(?";
                out_ += static_cast<char>(k);
                lookahead = k != ':';
            } else if (k == '<' && (peek(2) == '=' || peek(2) == '!')) {
                out_ += "(?<";
                out_ += static_cast<char>(peek(2));
                pos_ += 3;
                quantifiable = false;
            } else if (k == '<') {
                pos_ += 2;
                if (!groupName()) {
                    fail();
                    return;
                }
                out_ += '(';
            } else {
                fail();
                return;
            }
        } else {
            // openedGroups_ numbers groups as they open, in the same order scanGroups counted
            // them.
            ++openedGroups_;
            out_ += '(';
        }
        disjunction(depth + 1);
        // Every group must close with ")"; "(a" fails.
        if (failed_ || peek() != ')' || atEnd()) {
            fail();
            return;
        }
        ++pos_;
        out_ += ')';
    }

    // After "(?<": the name and ">", checked and recorded.
    bool groupName() {
        std::string name;
        bool first = true;
        while (!atEnd() && peek() != '>') {
            const char32_t c = peek();
            const auto cp = static_cast<UChar32>(c);
            // A name starts with an ID_Start character and continues with ID_Continue characters,
            // ZWNJ or ZWJ; "$" and "_" are allowed anywhere.
            const bool ok = c == '$' || c == '_' ||
                            (first ? u_hasBinaryProperty(cp, UCHAR_ID_START)
                                   : (u_hasBinaryProperty(cp, UCHAR_ID_CONTINUE) || c == 0x200C ||
                                      c == 0x200D));
            if (!ok) {
                return false;
            }
            appendUtf8(name, c);
            first = false;
            ++pos_;
        }
        // An empty name, as in "(?<>a)", or a name with no ">" fails.
        if (atEnd() || name.empty()) {
            return false;
        }
        ++pos_;
        // A name used twice fails.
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
                ++pos_;
                return AtomEscape{AtomEscape::WordBoundary, c};
            case 'd':
            case 'D':
            case 'w':
            case 'W':
            case 's':
            case 'S':
                ++pos_;
                return AtomEscape{AtomEscape::ClassEscape, c};
            case 'k':
                // With no named group anywhere in the pattern, "\k" is a literal k; with one, it
                // must be a named reference.
                if (!scannedNames_.empty()) {
                    return namedReference();
                }
                ++pos_;
                return AtomEscape{AtomEscape::Literal, c};
            default:
                break;
        }
        // Digits form a back reference only up to the total group count from the prescan, so
        // forward references count. Otherwise the parse rewinds and reads a legacy escape: with
        // two groups, "\12" becomes octal 1*8+2 = 10 (LF), and "\8" is the digit 8.
        if (c >= '1' && c <= '9') {
            const std::size_t start = pos_;
            long long value = 0;
            while (!atEnd() && isDigit(peek())) {
                // Clamping keeps a long digit run from overflowing.
                value = std::min<long long>(value * 10 + (peek() - '0'), INT_MAX);
                ++pos_;
            }
            if (value <= groupCount_) {
                return AtomEscape{AtomEscape::Backreference, static_cast<char32_t>(value)};
            }
            pos_ = start;
        }
        const std::optional<char32_t> ch = characterEscape(false);
        if (!ch) {
            return std::nullopt;
        }
        return AtomEscape{AtomEscape::Literal, *ch};
    }

    std::optional<AtomEscape> namedReference() {
        ++pos_;  // 'k'
        if (peek() != '<') {
            return std::nullopt;
        }
        std::size_t end = pos_ + 1;
        while (end < p_.size() && p_[end] != '>') {
            ++end;
        }
        if (end >= p_.size()) {
            return std::nullopt;
        }
        std::string name;
        for (std::size_t k = pos_ + 1; k < end; ++k) {
            appendUtf8(name, p_[k]);
        }
        pos_ = end + 1;
        for (const auto& named : scannedNames_) {
            if (named.first == name) {
                // Named references are resolved against the prescanned names, so a reference may
                // come before its group.
                return AtomEscape{AtomEscape::Backreference, static_cast<char32_t>(named.second)};
            }
        }
        return std::nullopt;
    }

    // The character escapes shared by atoms and classes (after the backslash). In a class, "\c"
    // also takes a digit or "_". Returns the character; for "\c" without a control letter the
    // backslash itself, leaving "c" to be read next.
    std::optional<char32_t> characterEscape(bool inClass) {
        const char32_t c = peek();
        ++pos_;
        switch (c) {
            case 'f':
                return U'\f';
            case 'n':
                return U'\n';
            case 'r':
                return U'\r';
            case 't':
                return U'\t';
            case 'v':
                return U'\v';
            case 'c': {
                const char32_t x = peek();
                if (!atEnd() && (isAsciiLetter(x) || (inClass && (isDigit(x) || x == '_')))) {
                    ++pos_;
                    // Example: "\cJ" gives 74 % 32 = 10 (LF); "\cj" gives 106 % 32, also 10.
                    return x % 32;
                }
                // Backing up leaves pos_ on "c", so "\c" reads as a backslash followed by a
                // literal c.
                --pos_;
                return U'\\';
            }
            case 'x':
                if (has(1) && hexValue(peek()) >= 0 && hexValue(peek(1)) >= 0) {
                    const auto v = static_cast<char32_t>(hexValue(peek()) * 16 + hexValue(peek(1)));
                    pos_ += 2;
                    return v;
                }
                // "\x" without two hex digits is the letter x.
                return c;
            case 'u':
                return unicodeEscape();
            case 'k':
                if (!scannedNames_.empty()) {
                    // Once named groups exist, "\k" is no longer an identity escape, so reaching
                    // here (as in a class) fails.
                    return std::nullopt;
                }
                return c;
            default:
                break;
        }
        if (isOctal(c)) {
            // Legacy octal escape, at most \377.
            char32_t value = c - '0';
            if (isOctal(peek()) && !atEnd()) {
                value = value * 8 + (peek() - '0');
                ++pos_;
                // A third digit is taken only while the value is below 32, so the result stays
                // within 0377: "\400" is "\40" (a space) followed by "0".
                if (value < 32 && isOctal(peek()) && !atEnd()) {
                    value = value * 8 + (peek() - '0');
                    ++pos_;
                }
            }
            return value;
        }
        return c;  // identity escape, "\8" and "\9" included
    }

    // After "\u": four hex digits, or the letter u. A surrogate pair written as two escapes is
    // one character here, as the text holds code points.
    char32_t unicodeEscape() {
        const auto hex4 = [this](std::size_t at) -> int {
            int v = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                if (at + k >= p_.size() || hexValue(p_[at + k]) < 0) {
                    return -1;
                }
                v = v * 16 + hexValue(p_[at + k]);
            }
            return v;
        };
        const int v = hex4(pos_);
        if (v < 0) {
            return U'u';
        }
        pos_ += 4;
        const auto cp = static_cast<char32_t>(v);
        if (isHighSurrogate(cp) && peek() == '\\' && peek(1) == 'u') {
            const int low = hex4(pos_ + 2);
            if (low >= 0 && isLowSurrogate(static_cast<char32_t>(low))) {
                pos_ += 6;
                return 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
            }
        }
        return cp;
    }

    void characterClass() {
        ++pos_;  // '['
        EcmaClass cls;
        if (peek() == '^' && !atEnd()) {
            cls.negated = true;
            ++pos_;
        }
        while (!failed_ && !atEnd() && peek() != ']') {
            const std::optional<ClassItem> a = classAtom();
            if (!a) {
                fail();
                return;
            }
            // A dash is a range only when something other than "]" follows, so "[a-]" holds a
            // literal dash.
            if (peek() == '-' && has(1) && peek(1) != ']') {
                ++pos_;
                const std::optional<ClassItem> b = classAtom();
                if (!b) {
                    fail();
                    return;
                }
                if (a->escape != 0 || b->escape != 0) {
                    // A class escape at either end: both ends and the dash are members.
                    cls.items.push_back(*a);
                    cls.items.push_back({U'-', U'-', 0});
                    cls.items.push_back(*b);
                } else if (a->low > b->low) {
                    fail();
                    return;
                } else {
                    cls.items.push_back({a->low, b->low, 0});
                }
            } else {
                cls.items.push_back(*a);
            }
        }
        // A class with no closing "]", such as "[abc", fails.
        if (failed_ || atEnd()) {
            fail();
            return;
        }
        ++pos_;  // ']'
        appendPcreClass(out_, cls, ignoreCase_);
    }

    std::optional<ClassItem> classAtom() {
        const char32_t c = peek();
        ++pos_;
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
                ++pos_;
                // A nonzero escape letter is what marks a class escape; low and high stay 0.
                return ClassItem{0, 0, static_cast<char>(e)};
            case 'b':
                ++pos_;
                // Inside a class, "\b" is backspace (U+0008), not a word boundary.
                return ClassItem{U'\b', U'\b', 0};
            default:
                break;
        }
        const std::optional<char32_t> ch = characterEscape(true);
        if (!ch) {
            return std::nullopt;
        }
        return ClassItem{*ch, *ch, 0};
    }

    // A valid "{n}", "{n,}" or "{n,m}" at `at`.
    bool braceQuantifierAt(std::size_t at, Quantifier* q = nullptr) const {
        if (at >= p_.size() || p_[at] != '{') {
            return false;
        }
        std::size_t i = at + 1;
        const auto number = [&](long long& v) {
            const std::size_t start = i;
            v = 0;
            while (i < p_.size() && isDigit(p_[i])) {
                v = std::min<long long>(v * 10 + (p_[i] - '0'), INT_MAX);
                ++i;
            }
            return i > start;
        };
        long long min = 0;
        long long max = -1;
        // "{,3}" has no first number, so it is not a quantifier.
        if (!number(min)) {
            return false;
        }
        if (i < p_.size() && p_[i] == ',') {
            ++i;
            long long m = 0;
            // "{2,}" leaves max at -1, with no upper bound; "{2}" sets max to min.
            if (number(m)) {
                max = m;
            }
        } else {
            max = min;
        }
        if (i >= p_.size() || p_[i] != '}') {
            return false;
        }
        if (q != nullptr) {
            q->min = static_cast<int>(min);
            q->max = static_cast<int>(max);
            q->lazy = false;
        }
        return true;
    }

    bool quantifierStartsAt(std::size_t at) const {
        if (at >= p_.size()) {
            return false;
        }
        const char32_t c = p_[at];
        return c == '*' || c == '+' || c == '?' || braceQuantifierAt(at);
    }

    std::optional<Quantifier> quantifier() {
        if (atEnd()) {
            return std::nullopt;
        }
        Quantifier q;
        const char32_t c = peek();
        if (c == '*') {
            q = {0, -1, false};
            ++pos_;
        } else if (c == '+') {
            q = {1, -1, false};
            ++pos_;
        } else if (c == '?') {
            q = {0, 1, false};
            ++pos_;
        } else if (braceQuantifierAt(pos_, &q)) {
            // Moves to the "}" that braceQuantifierAt accepted, then past it.
            while (p_[pos_] != '}') {
                ++pos_;
            }
            ++pos_;
            // "{3,2}" fails.
            if (q.max >= 0 && q.min > q.max) {
                fail();
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
        if (peek() == '?' && !atEnd()) {
            q.lazy = true;
            ++pos_;
        }
        return q;
    }

    void appendQuantifier(const Quantifier& q) {
        // Writes the shortest PCRE2 form: {0,} as "*", {1,} as "+", {0,1} as "?", {3,3} as "{3}",
        // {2,} as "{2,}".
        if (q.min == 0 && q.max == -1) {
            out_ += '*';
        } else if (q.min == 1 && q.max == -1) {
            out_ += '+';
        } else if (q.min == 0 && q.max == 1) {
            out_ += '?';
        } else {
            out_ += '{' + std::to_string(q.min);
            if (q.max != q.min) {
                out_ += ',';
                if (q.max >= 0) {
                    out_ += std::to_string(q.max);
                }
            }
            out_ += '}';
        }
        if (q.lazy) {
            out_ += '?';
        }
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
                // "(?-i:...)" turns caseless matching off inside, so only the listed pair matches.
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
            // "\s" and "\S" are written by appendWhiteSpaceClass; "\d", "\w" and their negations
            // pass through as the same PCRE2 escape.
            appendWhiteSpaceClass(out_, e == 'S');
        } else {
            out_ += '\\';
            out_ += e;
        }
    }

    // Runs of literals at the top level: every match contains each of them.
    void noteRequired(std::optional<char32_t> literal, const std::optional<Quantifier>& q) {
        // A literal that may be absent ends the run. One that repeats is added and then ends the
        // run: "abc+d" gives runs "abc" and "d", while "ab?c" gives "a" and "c".
        if (!literal || !usableInRequiredText(*literal) || (q && q->min == 0)) {
            closeRun();
            return;
        }
        appendUtf8(run_, *literal);
        if (q) {
            closeRun();
        }
    }

    // ASCII is always usable. Other characters are usable under ignored case only when they are
    // neither cased nor changed by case mapping, since caseless matching could accept other
    // characters for them.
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

    // p_ is a view, so the pattern must outlive the translator; translateEcmaPattern runs it as a
    // temporary within the call.
    std::u32string_view p_;
    bool ignoreCase_;
    bool multiline_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string out_;
    // groupCount_ is the prescan's total and bounds numeric back references; openedGroups_ numbers
    // groups during the parse.
    int groupCount_ = 0;
    int openedGroups_ = 0;
    // scannedNames_ holds the unchecked prescan names, used for "\k" lookups; names_ holds the
    // checked names the result returns.
    std::vector<std::pair<std::string, int>> scannedNames_;
    std::vector<std::pair<std::string, int>> names_;
    // Starts at 1, and each top-level "|" adds one.
    int topAlternatives_ = 1;
    std::string run_;
    std::vector<std::string> runs_;
};

}  // namespace

// Any syntax error gives a result with valid left false.
EcmaTranslation translateEcmaPattern(std::u32string_view pattern, bool ignoreCase, bool multiline) {
    return Translator(pattern, ignoreCase, multiline).run();
}

}  // namespace codelark::search
