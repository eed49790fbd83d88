#pragma once
// A common exporter writes whole programs as text in a dialect of its own: a file header of
// comments, window definitions with their properties, the required libraries as a comment
// list, "数据类型" without its dot, "空白型" for "no return type", and text constants over
// several lines. Rewritten into the development environment's own form, such a file renders
// with the same rules as a copy from the environment.

#include <string>
#include <string_view>
#include <vector>

namespace codelark {

/// Whether `lines` (split at any line end) come from that exporter: its first line begins
/// with " ' 文件类型：".
bool isExporterDialect(const std::vector<std::string_view>& lines);

/// Replaces `lines` by their rewritten form, which lives in `storage` (replaced as well).
void rewriteExporterDialect(std::vector<std::string_view>& lines, std::string& storage);

}  // namespace codelark
