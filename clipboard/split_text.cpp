/*
 * Cuts a copied text into one piece per declaration for batch paste. splitText breaks the text at
 * a separator, and batchSortInfo supplies that separator, the node kind and the keyword for the
 * chosen sort. cutBatch puts the separator back in front of each piece and keeps only the pieces
 * in which the reader finds a declaration.
 */
#include "clipboard/split_text.h"

#include "language/declaration_parser.h"
#include "language/line_keywords.h"
#include "library/node_kind.h"
#include "text/gb_text.h"

namespace codelark::clipboard {

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        if (!text.empty()) {
            pieces.emplace_back(text);
        }
        return pieces;
    }
    std::size_t start = 0;
    // Each search after the first starts past the previous hit, so separators never overlap. For
    // example, "AxxB" split at "x" gives "A", "" and "B".
    for (std::size_t hit = text::find(text, separator); hit != text::npos;
         hit = text::find(text, separator, start)) {
        pieces.emplace_back(text.substr(start, hit - start));
        start = hit + separator.size();
    }
    if (start < text.size()) {
        pieces.emplace_back(text.substr(start));
    }
    return pieces;
}

const BatchSortInfo& batchSortInfo(BatchSort sort) {
    using language::LineKeyword;
    const auto sortOf = [](LineKeyword keyword, int kind) {
        return BatchSortInfo{language::linePrefix(keyword), kind,
                             std::string(language::keywordName(keyword))};
    };
    // These function-local statics are built on the first call, so the returned references stay
    // valid for the whole run.
    static const BatchSortInfo kSubroutines = sortOf(LineKeyword::subroutine, kSubroutine);
    static const BatchSortInfo kDllCommands = sortOf(LineKeyword::dllCommand, kDllCommand);
    static const BatchSortInfo kDataTypes = sortOf(LineKeyword::dataType, kDataType);
    switch (sort) {
        case BatchSort::DllCommand:
            return kDllCommands;
        case BatchSort::DataType:
            return kDataTypes;
        case BatchSort::Subroutine:
            // Subroutine breaks to the return after the switch, which also answers any value
            // outside the enumerators.
            break;
    }
    return kSubroutines;
}

std::vector<BatchPiece> cutBatch(std::string_view text, BatchSort sort) {
    const std::string& separator = batchSortInfo(sort).separator;
    std::vector<std::string> pieces = splitText(text, separator);
    std::vector<BatchPiece> result;
    // One reader serves every piece of the loop.
    language::DeclarationReader reader;
    // The first piece is what stands before the first separator: a version line, a module header.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty()) {
            continue;
        }
        // The split removed the separator, so it is put back. This way the node's code starts with
        // its keyword line again, and the reader sees the keyword.
        std::string code = separator + pieces[i];
        language::Declaration declaration = reader.read(code, false);
        if (!declaration.found) {
            continue;
        }
        result.push_back({std::move(declaration.name), std::move(code)});
    }
    return result;
}

}  // namespace codelark::clipboard
