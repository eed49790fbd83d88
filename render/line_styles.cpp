/*
 * Colours one UTF-8 line of Easy Language source as byte runs, and gives the folder each line's
 * flow role and whether it heads a block. The constructor builds two keyword lists: the renderer's
 * flow keywords, converted from GB18030 and paired by position with kFlowRoles, and the
 * declaration keywords with how their fields are styled. style() removes the indentation and then
 * treats the rest as a comment line, a declaration, a flow keyword or a plain statement. Every run
 * goes through add(), which joins neighbours of the same style, so the runs cover the line
 * exactly. A declaration's remark is coloured last by restyle(), over whatever the field pass gave
 * it.
 */
#include "render/line_styles.h"

#include <algorithm>
#include <array>
#include <utility>

#include "language/language_tables.h"
#include "language/line_keywords.h"
#include "language/name_rules.h"
#include "text/gb_text.h"  // toUtf8: the tables are GB18030

namespace codelark {

namespace {

// How each of the renderer's flow keywords, in its table order, shapes its block.
constexpr std::array<FlowRole, 17> kFlowRoles = {
    FlowRole::Opens,     FlowRole::Ends,       // 计次循环首, 计次循环尾
    FlowRole::Opens,     FlowRole::Ends,       // 判断循环首, 判断循环尾
    FlowRole::Opens,     FlowRole::Ends,       // 变量循环首, 变量循环尾
    FlowRole::Opens,     FlowRole::Ends,       // 循环判断首, 循环判断尾
    FlowRole::Opens,                           // 如果
    FlowRole::Continues,                       // 否则
    FlowRole::Ends,                            // 如果结束
    FlowRole::Opens,     FlowRole::Ends,       // 如果真, 如果真结束
    FlowRole::Opens,                           // 判断开始
    FlowRole::Continues, FlowRole::Continues,  // 判断, 默认
    FlowRole::Ends,                            // 判断结束
};

using language::utf8::blankAt;
using language::utf8::isNameCharAt;
using language::utf8::kCloseQuote;
using language::utf8::kFullWidthBlank;
using language::utf8::kOpenQuote;
using language::utf8::operatorAt;

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::size_t blanksFrom(std::string_view s, std::size_t i) {
    std::size_t end = i;
    // blankAt gives the byte length of the blank at a position, or 0 when there is none, so the
    // loop steps over half-width and full-width blanks alike.
    while (const std::size_t n = blankAt(s, end)) {
        end += n;
    }
    return end - i;
}

// The UTF-8 length of the character at `i` (1 for a stray byte).
std::size_t charLengthAt(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; a continuation byte (0x80–0xBF) counts as 1.
    const std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A sequence cut short by the end of the string counts as 1 byte, so callers never step past
    // `s`.
    return i + n <= s.size() ? n : 1;
}

// Skips empty runs and extends the last run when the style repeats, so adding 3 Text and then 2
// Text gives one run {5, Text}; this keeps neighbouring runs in different styles.
void add(std::vector<StyleRun>& runs, std::size_t length, LineStyle style) {
    if (length == 0) {
        return;
    }
    if (!runs.empty() && runs.back().style == style) {
        runs.back().length += length;
    } else {
        runs.push_back({length, style});
    }
}

// Quoted texts, comments after code, numbers and operators; everything else is plain text.
void styleStatement(std::string_view s, std::vector<StyleRun>& runs) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // An apostrophe outside quotes makes the rest of the statement a comment.
        if (c == '\'') {
            add(runs, s.size() - i, LineStyle::Comment);
            return;
        }
        std::size_t close = std::string_view::npos;
        if (startsWith(s.substr(i), kOpenQuote)) {
            close = s.find(kCloseQuote, i + kOpenQuote.size());
            // `close` ends up just past the closing quote; for `"ab"` at 0 the find returns 3 and
            // the Quoted run is 4 bytes. An unclosed quote leaves npos, and its opening byte falls
            // through to the checks below.
            if (close != std::string_view::npos) {
                close += kCloseQuote.size();
            }
        } else if (c == '"') {
            close = s.find('"', i + 1);
            if (close != std::string_view::npos) {
                ++close;
            }
        }
        if (close != std::string_view::npos) {
            add(runs, close - i, LineStyle::Quoted);
            i = close;
            continue;
        }
        // operatorAt gives the byte length of a full-width operator at `i`, or 0 when there is
        // none.
        if (const std::size_t op = operatorAt(s, i)) {
            add(runs, op, LineStyle::Operator);
            i += op;
            continue;
        }
        if (isNameCharAt(s, i)) {
            // A name, or a number when it starts with a digit.
            const bool number = c >= '0' && c <= '9';
            std::size_t end = i;
            // Only a number takes dots, so "3.14" is one Number run while a name stops at a dot.
            while (end < s.size() && (isNameCharAt(s, end) || (number && s[end] == '.'))) {
                end += charLengthAt(s, end);
            }
            add(runs, end - i, number ? LineStyle::Number : LineStyle::Text);
            i = end;
            continue;
        }
        // Any other character becomes plain text, a whole UTF-8 sequence at a time.
        const std::size_t n = charLengthAt(s, i);
        add(runs, n, LineStyle::Text);
        i += n;
    }
}

// The end of the field that starts at `i`: the next comma outside quoted texts.
std::size_t fieldEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] != ',') {
        std::size_t close = std::string_view::npos;
        if (startsWith(s.substr(i), kOpenQuote)) {
            close = s.find(kCloseQuote, i);
        } else if (s[i] == '"') {
            close = s.find('"', i + 1);
        }
        // An unclosed quote advances one byte. For `a"x,y",b` the quote at 1 finds its match at 5,
        // so the comma at 3 is passed over and the field ends at 6.
        i = close == std::string_view::npos ? i + 1 : close + 1;
    }
    return std::min(i, s.size());
}

// Without its trailing half- and full-width blanks.
std::string_view trimRight(std::string_view s) {
    // Loops so that half-width and full-width blanks mixed in any order all come off.
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.remove_suffix(1);
        } else if (s.size() >= kFullWidthBlank.size() &&
                   s.substr(s.size() - kFullWidthBlank.size()) == kFullWidthBlank) {
            s.remove_suffix(kFullWidthBlank.size());
        } else {
            return s;
        }
    }
}

// A field in one style, its blanks at both ends plain.
void addTrimmed(std::vector<StyleRun>& runs, std::string_view field, LineStyle style) {
    // A field of blanks only gives a single Text run, because add() drops the empty core and the
    // empty tail.
    const std::size_t before = blanksFrom(field, 0);
    const std::string_view core = trimRight(field.substr(before));
    add(runs, before, LineStyle::Text);
    add(runs, core.size(), style);
    add(runs, field.size() - before - core.size(), LineStyle::Text);
}

// The bytes styled so far, which is the line offset where the next run will start.
std::size_t covered(const std::vector<StyleRun>& runs) {
    std::size_t length = 0;
    for (const StyleRun& run : runs) {
        length += run.length;
    }
    return length;
}

// Gives `length` bytes from `from` (counted over all runs) the style `style`.
void restyle(std::vector<StyleRun>& runs, std::size_t from, std::size_t length, LineStyle style) {
    if (length == 0) {
        return;
    }
    // Each old run is split into its part before the span, its part inside and its part after, and
    // add() joins them again. Runs {5 Text, 4 Name} restyled from 3 for 4 bytes become {3 Text, 4
    // Comment, 2 Name}.
    const std::vector<StyleRun> before = std::exchange(runs, {});
    std::size_t at = 0;
    for (const StyleRun& run : before) {
        const std::size_t end = at + run.length;
        const std::size_t a = std::clamp(from, at, end);
        const std::size_t b = std::clamp(from + length, at, end);
        add(runs, a - at, run.style);
        add(runs, b - a, style);
        add(runs, end - b, run.style);
        at = end;
    }
}

// Where the remark is in a declaration's fields (the line after its keyword), as the page
// finds it: fields split at every comma, whatever quotes they hold. {offset, 0} when the line
// has none.
std::pair<std::size_t, std::size_t> remarkSpan(std::string_view fields, DeclarationKind kind) {
    const std::size_t index = remarkField(kind);
    const std::size_t firstComma = fields.find(',');
    // A line without a comma has no remark, even for a kind that has a remark field.
    if (index == kNoRemarkField || firstComma == std::string_view::npos) {
        return {0, 0};
    }
    if (index == kRemarkAfterLastComma) {
        // rfind cannot fail here, since a comma was already found.
        const std::size_t from = fields.rfind(',') + 1;
        return {from, fields.size() - from};
    }
    std::size_t start = 0;  // where the name field goes on
    if (kind == DeclarationKind::Resource) {
        // When savedToNote reports a span, commas are counted only after it, so commas inside it
        // do not move the remark.
        if (const auto [from, length] = savedToNote(fields); from != std::string_view::npos) {
            start = from + length;
        }
    }
    // Passes `index` commas; with fewer commas than that there is no remark. For "a,b,c,d" and
    // index 2, start is 4.
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t comma = fields.find(',', start);
        if (comma == std::string_view::npos) {
            return {0, 0};
        }
        start = comma + 1;
    }
    // The remark ends at the next comma or at the line's end: {4, 1} in the example above.
    const std::size_t end = std::min(fields.find(',', start), fields.size());
    return {start, end - start};
}

}  // namespace

LineStyler::LineStyler() {
    const std::vector<std::string> flow = language::makeFlowKeywords();
    for (std::size_t i = 0; i < flow.size(); ++i) {
        Keyword k;
        k.text = text::toUtf8(flow[i]);
        // Keywords beyond the 17 roles in kFlowRoles still get coloured but take no part in
        // folding.
        k.role = i < kFlowRoles.size() ? kFlowRoles[i] : FlowRole::None;
        flow_.push_back(std::move(k));
    }
    struct Declared {
        std::string_view keyword;  // GB18030, with its dot and without its blank
        bool typed;
        bool heads;
        bool remarked;
        DeclarationKind kind;
    };
    using K = DeclarationKind;
    using L = language::LineKeyword;
    // A member's keyword is styled wherever its line is indented.
    const auto bare = [](L keyword) {
        // Leading blanks are removed because style() matches keywords only after it has taken off
        // the indentation.
        return text::trimBlanksLeft(language::bareKeyword(keyword));
    };
    const std::string_view library = language::libraryPrefix();
    for (const Declared& d : {
             Declared{language::versionKeyword(), false, false, false, K::ProgramSet},
             Declared{library.substr(0, library.size() - 1), false, false, false, K::ProgramSet},
             Declared{bare(L::programSet), true, true, true, K::ProgramSet},
             Declared{bare(L::programSetVariable), true, false, true, K::ProgramSetVariable},
             Declared{bare(L::subroutine), true, true, true, K::Subroutine},
             Declared{bare(L::parameter), true, false, true, K::Parameter},
             Declared{bare(L::localVariable), true, false, true, K::LocalVariable},
             Declared{bare(L::globalVariable), true, false, true, K::GlobalVariable},
             Declared{bare(L::constant), false, false, true, K::Constant},
             Declared{bare(L::dllCommand), true, true, true, K::DllCommand},
             Declared{bare(L::dataType), false, true, true, K::DataType},
             Declared{bare(L::member), true, false, true, K::Member},
             Declared{bare(L::image), false, false, true, K::Resource},
             Declared{bare(L::sound), false, false, true, K::Resource},
         }) {
        declarations_.push_back(
            {text::toUtf8(d.keyword), FlowRole::None, d.typed, d.heads, d.remarked, d.kind});
    }
}

const LineStyler::Keyword* LineStyler::flowAt(std::string_view rest) const {
    const Keyword* best = nullptr;
    for (const Keyword& k : flow_) {
        // A keyword's trailing blank may also be the line's end.
        const std::string_view bare = trimRight(k.text);
        // The longest matching keyword wins, so a keyword that is a prefix of a longer one does
        // not cut the longer one short.
        const bool matches = startsWith(rest, k.text) || rest == bare;
        if (matches && (best == nullptr || k.text.size() > best->text.size())) {
            best = &k;
        }
    }
    return best;
}

const LineStyler::Keyword* LineStyler::declarationAt(std::string_view rest) const {
    const Keyword* best = nullptr;
    for (const Keyword& k : declarations_) {
        // The keyword must be followed by a blank or by the end of the line, so a word that only
        // begins with a keyword is not taken for it. The longest match wins.
        if (startsWith(rest, k.text) &&
            (rest.size() == k.text.size() || blankAt(rest, k.text.size()) > 0) &&
            (best == nullptr || k.text.size() > best->text.size())) {
            best = &k;
        }
    }
    return best;
}

std::vector<StyleRun> LineStyler::style(std::string_view line) const {
    std::vector<StyleRun> runs;
    style(line, runs);
    return runs;
}

void LineStyler::style(std::string_view line, std::vector<StyleRun>& runs) const {
    // Cleared so that one vector can be reused for line after line.
    runs.clear();
    const std::size_t indent = blanksFrom(line, 0);
    add(runs, indent, LineStyle::Text);
    const std::string_view rest = line.substr(indent);
    if (startsWith(rest, "'") || startsWith(rest, ".'")) {
        add(runs, rest.size(), LineStyle::Comment);
        return;
    }
    if (!startsWith(rest, ".")) {
        styleStatement(rest, runs);
        return;
    }
    // Declarations are tried before flow keywords, and a dot line that matches neither is styled
    // as a statement.
    if (const Keyword* declaration = declarationAt(rest)) {
        styleDeclaration(rest, *declaration, runs);
        return;
    }
    if (const Keyword* flow = flowAt(rest)) {
        // The keyword's trailing blank is left to styleStatement so that it stays plain text.
        const std::size_t length = std::min(trimRight(flow->text).size(), rest.size());
        add(runs, length, LineStyle::Flow);
        styleStatement(rest.substr(length), runs);
        return;
    }
    styleStatement(rest, runs);
}

void LineStyler::styleDeclaration(std::string_view rest, const Keyword& keyword,
                                  std::vector<StyleRun>& runs) const {
    add(runs, keyword.text.size(), LineStyle::Declaration);
    std::string_view fields = rest.substr(keyword.text.size());
    if (keyword.remarked) {
        // The remark, whatever it holds, is coloured as the page colours it.
        const auto [from, length] = remarkSpan(fields, keyword.kind);
        const std::string_view remark = fields.substr(from, length);
        const std::size_t lead = blanksFrom(remark, 0);
        const std::size_t core = trimRight(remark.substr(lead)).size();
        // Taken before styleFields appends runs: covered(runs) is then the indentation plus the
        // keyword, which is the line offset where `fields` begins.
        const std::size_t at = covered(runs) + from + lead;
        styleFields(fields, keyword, runs);
        // The remark span comes from splitting at every comma, which can differ from the
        // quote-aware fields, so the span is painted over the field runs afterwards instead of
        // being styled as a field.
        restyle(runs, at, core, LineStyle::Comment);
        return;
    }
    styleFields(fields, keyword, runs);
}

void LineStyler::styleFields(std::string_view fields, const Keyword& keyword,
                             std::vector<StyleRun>& runs) const {
    if (keyword.text == ".版本") {
        styleStatement(fields, runs);
        return;
    }
    // Field 0 is the name, field 1 the type when the keyword is typed, and any other field a
    // statement. For " a, b" this gives Text, Name, comma, Text, Type.
    for (int index = 0; !fields.empty(); ++index) {
        const std::size_t end = fieldEnd(fields, 0);
        const std::string_view field = fields.substr(0, end);
        if (index == 0) {
            addTrimmed(runs, field, LineStyle::Name);
        } else if (index == 1 && keyword.typed) {
            addTrimmed(runs, field, LineStyle::Type);
        } else {
            styleStatement(field, runs);
        }
        // A comma is added only when one ended the field; the last field has none.
        add(runs, end < fields.size() ? 1 : 0, LineStyle::Text);  // the comma
        fields = fields.substr(std::min(end + 1, fields.size()));
    }
}

FlowRole LineStyler::flowRole(std::string_view line) const {
    // Skips the indentation itself, so indented flow lines get their role.
    const Keyword* flow = flowAt(line.substr(blanksFrom(line, 0)));
    return flow == nullptr ? FlowRole::None : flow->role;
}

bool LineStyler::headsBlock(std::string_view line) const {
    // The line is not stripped of indentation here, and the keywords begin with their dot, so an
    // indented declaration does not head a block.
    const Keyword* declaration = declarationAt(line);
    return declaration != nullptr && declaration->heads;
}

}  // namespace codelark
