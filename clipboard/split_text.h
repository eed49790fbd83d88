#pragma once
// Cutting a copied text into one piece per declaration of a chosen sort, for batch paste.

#include <string>
#include <string_view>
#include <vector>

namespace codelark::clipboard {

/// Splits at every occurrence of `separator` that starts at a character boundary, stepping over
/// whole characters (one, two or four bytes). The text before the first separator is the first
/// piece (empty when the text starts with it); adjacent separators give an empty piece; a
/// non-empty rest is the last piece, so a separator at the very end adds none. A text without the
/// separator is one piece, and the empty text none.
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

/// The three sorts of batch paste.
enum class BatchSort { Subroutine, DllCommand, DataType };

struct BatchSortInfo {
    std::string separator;  // the keyword with its leading dot and one half-width space
    int kind;               // NodeKind of the new nodes
    std::string keyword;    // for the status text
};

/// ".子程序 " 命令 "子程序", ".DLL命令 " 接口 "DLL命令", ".数据类型 " 类型 "数据类型" (GB18030).
const BatchSortInfo& batchSortInfo(BatchSort sort);

struct BatchPiece {
    std::string name;
    std::string code;
};

/// The nodes a batch paste of `text` adds, in order: the first piece is dropped, empty pieces are
/// skipped, the code is the separator followed by the piece and the name is the declaration read
/// from that code (a piece without one is skipped).
std::vector<BatchPiece> cutBatch(std::string_view text, BatchSort sort);

}  // namespace codelark::clipboard
