/*
 * Builds one case-insensitive regex from the declaration keywords and reads the first match with
 * it. DeclarationReader compiles the pattern once; read takes the name from the name group and, on
 * request, the kind from the keyword group. parseDeclaration builds a new reader on each call.
 */
#include "language/declaration_parser.h"

#include "regex/regex_matcher.h"
#include "text/gb_text.h"

namespace codelark::language {

std::string declarationPattern() {
    // With keywords a and b the result is "\.(a|b)\s([^,\n]*)"; a '|' goes before every keyword
    // except the first, which is the only one added while the pattern still ends in '('.
    std::string pattern = "\\.(";
    for (const std::string& keyword : declaredKeywords()) {
        if (pattern.back() != '(') {
            pattern += '|';
        }
        pattern += keyword;
    }
    pattern += ")\\s([^,\\n]*)";
    return pattern;
}

DeclarationReader::DeclarationReader() : matcher_(std::make_unique<regex::RegexMatcher>()) {
    matcher_->create(declarationPattern(),
                     {.ignoreCase = true, .multiline = false, .global = false});
}

DeclarationReader::~DeclarationReader() = default;
DeclarationReader::DeclarationReader(DeclarationReader&&) noexcept = default;
DeclarationReader& DeclarationReader::operator=(DeclarationReader&&) noexcept = default;

Declaration DeclarationReader::read(std::string_view text, bool wantKind) {
    Declaration result;
    // Below 1 means no match: found stays false and name stays empty.
    if (matcher_->execute(text) < 1) {
        return result;
    }
    result.found = true;
    // The name runs to the line's end: with CR LF line ends the CR is not part of it.
    result.name = std::string(text::firstLine(matcher_->subMatchText(1, 2)));
    if (wantKind) {
        // The keyword group holds the text's own spelling, whose case may differ from the listed
        // keyword.
        result.kind = kindOfDeclarationKeyword(matcher_->subMatchText(1, 1));
    }
    return result;
}

Declaration parseDeclaration(std::string_view text, bool wantKind) {
    DeclarationReader reader;
    return reader.read(text, wantKind);
}

}  // namespace codelark::language
