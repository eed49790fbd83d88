#pragma once
// Reading the first declaration line of a text (a copied snippet, a file of a folder, a piece of
// a batch paste): its name and, on request, the kind of declaration its keyword stands for.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "language/declared_kind.h"

namespace codelark::regex {
class RegexMatcher;
}

namespace codelark::language {

struct Declaration {
    bool found = false;
    /// The text after the keyword's following white-space character up to the first comma or line
    /// feed (a carriage return before the line feed belongs to it). GB18030.
    std::string name;
    /// The kind read from the keyword; nothing when the kind was not asked for.
    std::optional<DeclaredKind> kind;
};

/// What the declaration pattern looks for: a dot, one of the keywords of declaredKeywords(), a
/// white-space character and the name up to a comma or a line feed. ECMAScript syntax, GB18030;
/// letters match regardless of case.
std::string declarationPattern();

/// The first match of the declaration pattern anywhere in `text`, wherever it stands.
Declaration parseDeclaration(std::string_view text, bool wantKind);

/// Reads many texts with one compiled pattern (a batch paste reads one per piece); each read
/// gives what parseDeclaration gives.
class DeclarationReader final {
public:
    DeclarationReader();
    ~DeclarationReader();
    DeclarationReader(const DeclarationReader&) = delete;
    DeclarationReader& operator=(const DeclarationReader&) = delete;
    DeclarationReader(DeclarationReader&&) noexcept;
    DeclarationReader& operator=(DeclarationReader&&) noexcept;

    Declaration read(std::string_view text, bool wantKind);

private:
    std::unique_ptr<regex::RegexMatcher> matcher_;
};

}  // namespace codelark::language
