/*
 * Gives, for each declaration kind, the index of the comma-separated field that holds its remark,
 * or a marker for the two kinds whose remark is found otherwise. It also finds, by byte position,
 * the span of a resource line's quoted save note.
 */
#include "render/declaration_remarks.h"

namespace codelark {

std::size_t remarkField(DeclarationKind kind) {
    switch (kind) {
        case DeclarationKind::ProgramSet:
            return kRemarkAfterLastComma;
        case DeclarationKind::DataType:
        case DeclarationKind::Resource:
            return 2;
        case DeclarationKind::Subroutine:
        case DeclarationKind::Parameter:
        case DeclarationKind::Constant:
            return 3;
        case DeclarationKind::ProgramSetVariable:
        case DeclarationKind::LocalVariable:
        case DeclarationKind::GlobalVariable:
            return 4;
        case DeclarationKind::DllCommand:
            return 5;
        case DeclarationKind::Member:
            break;
    }
    return kNoRemarkField;
}

// For rest ` x, "a,b", r` the comma is at 2, followed by a blank and a quote, and the closing
// quote is at 8. The result is {2, 7}, the bytes `, "a,b"`. Both searches go by byte, not by
// character.
std::pair<std::size_t, std::size_t> savedToNote(std::string_view rest) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos || rest.substr(comma + 1, 2) != " \"") {
        return {std::string_view::npos, 0};
    }
    const std::size_t close = rest.find('"', comma + 3);
    if (close == std::string_view::npos) {
        return {std::string_view::npos, 0};
    }
    return {comma, close + 1 - comma};
}

}  // namespace codelark
