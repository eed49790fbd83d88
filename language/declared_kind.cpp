/*
 * Maps the table of declaration keywords both ways: declaredKeywords lists their names, built from
 * the line keyword table, and kindOfDeclarationKeyword looks a matched keyword back up.
 */
#include "language/declared_kind.h"

#include "language/line_keywords.h"

namespace codelark::language {

namespace {

struct KeywordKind {
    LineKeyword line;
    DeclaredKind kind;
};

// The declarations that give a text its kind, in the order the pattern tries them.
constexpr KeywordKind kKeywordKinds[] = {
    {LineKeyword::programSet, DeclaredKind::programSet},
    {LineKeyword::subroutine, DeclaredKind::subroutine},
    {LineKeyword::dllCommand, DeclaredKind::dllCommand},
    {LineKeyword::dataType, DeclaredKind::dataType},
    {LineKeyword::constant, DeclaredKind::constants},
};

}  // namespace

const std::vector<std::string>& declaredKeywords() {
    // The list is built once on first call and kept for the program's run; its order is that of
    // kKeywordKinds, and the pattern's alternatives follow it.
    static const std::vector<std::string> keywords = [] {
        std::vector<std::string> list;
        for (const KeywordKind& entry : kKeywordKinds) {
            list.emplace_back(keywordName(entry.line));
        }
        return list;
    }();
    return keywords;
}

DeclaredKind kindOfDeclarationKeyword(std::string_view keyword) {
    for (const KeywordKind& entry : kKeywordKinds) {
        if (keyword == keywordName(entry.line)) {
            return entry.kind;
        }
    }
    // Comparison is byte for byte, so a keyword that differs from every listed spelling, as in
    // letter case, falls back to programSet.
    return DeclaredKind::programSet;
}

}  // namespace codelark::language
