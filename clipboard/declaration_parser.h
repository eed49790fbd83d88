#pragma once
// Reading the first declaration line of a copied text: its name and, on request, the node kind
// its keyword stands for.

#include <string>
#include <string_view>

#include "regex/regex_matcher.h"

namespace codelark::clipboard {

struct Declaration {
    bool found = false;
    /// The text after the keyword's following white-space character up to the first comma or line
    /// feed (a carriage return before the line feed belongs to it). GB18030.
    std::string name;
    /// The NodeKind read from the keyword; -1 when the kind was not asked for.
    int kind = -1;
};

/// The first match of the declaration pattern anywhere in `text`, wherever it stands.
Declaration parseDeclaration(std::string_view text, bool wantKind);

/// Reads many texts with one compiled pattern (a batch paste reads one per piece); each read
/// gives what parseDeclaration gives.
class DeclarationReader final {
public:
    DeclarationReader();
    Declaration read(std::string_view text, bool wantKind);

private:
    regex::RegexMatcher matcher_;
};

/// The kind a declaration keyword stands for; keywords that matched only because case was ignored
/// (such as "dll命令") give 1 代码.
int kindOfDeclarationKeyword(std::string_view keyword);

}  // namespace codelark::clipboard
