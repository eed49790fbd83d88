/*
 * Writes and reads the listing of one directory: a header line, then one tab-separated line per
 * child with identifier, kind, expanded flag, entry name, and escaped name and remark.
 * parseListing checks each field in turn and stops at the first bad line, returning no entries,
 * the message and the line's number. It also builds the folder's .gitattributes, appending only
 * the required lines that a user's own file lacks.
 */
#include "sync/listing.h"

#include <algorithm>
#include <charconv>

#include "library/node_identity.h"
#include "library/node_kind.h"
#include "sync/entry_names.h"
#include "sync/text_form.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace {

// parseListing checks only the part up to "1:"; the field names after it are for people reading
// the file.
constexpr std::string_view kHeader = "# codelark 1: identifier, kind, expanded, file, name, remark";
constexpr std::string_view kHeaderStart = "# codelark ";

// A known kind is written by its name in UTF-8 and any other value as a decimal, and parseKind
// reads back either form.
std::string kindField(int kind) {
    return isValidNodeKind(kind) ? text::toUtf8(nodeKindName(kind)) : std::to_string(kind);
}

// Names are tried first; otherwise the whole field must be a decimal int, so "12" gives 12, while
// "12a", an empty field or a value out of int range give nullopt.
std::optional<int> parseKind(std::string_view field) {
    for (int kind = 0; kind < kNodeKindCount; ++kind) {
        if (field == text::toUtf8(nodeKindName(kind))) {
            return kind;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.empty()) {
        return std::nullopt;
    }
    return value;
}

// Empty fields are kept: "a\t\tb" gives three fields and a trailing tab gives an empty last one,
// so any stray tab changes the count that parseListing checks.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

}  // namespace

// Only name and remark go through escapeField; identifier, kind, flag and entry are written as
// they are.
std::string formatListingLine(const ListingEntry& entry) {
    return entry.id + '\t' + kindField(entry.kind) + '\t' + (entry.expanded ? "+" : "-") + '\t' +
           entry.entry + '\t' + escapeField(entry.name) + '\t' + escapeField(entry.remark) + '\n';
}

std::string formatListing(const std::vector<ListingEntry>& entries) {
    std::string out(kHeader);
    out += '\n';
    for (const ListingEntry& entry : entries) {
        out += formatListingLine(entry);
    }
    return out;
}

ListingParse parseListing(std::string_view bytes) {
    ListingParse result;
    // Clearing entries on any error means a caller never gets part of a listing.
    const auto fail = [&result](int line, std::string message) {
        result.entries.clear();
        result.error = std::move(message);
        result.errorLine = line;
        return result;
    };
    int lineNumber = 0;
    bool headerSeen = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);  // an editor on Windows may have added it
        }
        if (!headerSeen) {
            // Only the prefix and "1:" are checked, so a listing marked with another format
            // number, such as "2:", is refused.
            if (!line.starts_with(kHeaderStart) || line.substr(kHeaderStart.size(), 2) != "1:") {
                return fail(lineNumber, "第一行不是“# codelark 1: ...”");
            }
            headerSeen = true;
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> fields = splitTabs(line);
        if (fields.size() != 6) {
            return fail(lineNumber, "每行应有 6 个以制表符分隔的字段，这一行有 " +
                                        std::to_string(fields.size()) + " 个");
        }
        ListingEntry entry;
        entry.id = std::string(fields[0]);
        if (!isNodeId(entry.id)) {
            return fail(lineNumber, "“" + std::string(fields[0]) + "”不是节点标识");
        }
        const std::optional<int> kind = parseKind(fields[1]);
        if (!kind) {
            return fail(lineNumber, "“" + std::string(fields[1]) + "”不是节点类型");
        }
        entry.kind = *kind;
        if (fields[2] != "+" && fields[2] != "-") {
            return fail(lineNumber, "展开字段应为 + 或 -");
        }
        entry.expanded = fields[2] == "+";
        entry.entry = std::string(fields[3]);
        if (!isAcceptableEntryName(entry.entry)) {
            return fail(lineNumber, "“" + entry.entry + "”不是这个文件夹中可用的文件名");
        }
        const std::optional<std::string> name = unescapeField(fields[4]);
        const std::optional<std::string> remark = unescapeField(fields[5]);
        if (!name || !remark) {
            return fail(lineNumber, "名称或备注不是正确转义的 UTF-8");
        }
        entry.name = *name;
        entry.remark = *remark;
        result.entries.push_back(std::move(entry));
    }
    if (!headerSeen) {
        return fail(1, "文件是空的");
    }
    return result;
}

std::string gitAttributesText() {
    // Texts keep their line ends exactly as stored; listings merge by keeping both sides' lines.
    return "* -text\n.children merge=union\n";
}

std::string mergedGitAttributes(const std::optional<std::string>& existing) {
    if (!existing) {
        return gitAttributesText();
    }
    std::string merged = *existing;
    // The user's line ends are kept: CRLF if the file holds any, LF otherwise.
    const std::string lineEnd = merged.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string_view> present;
    std::string_view rest = merged;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Trailing blanks and CR are ignored when comparing, so "* -text  " counts as present.
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        present.push_back(line);
    }
    std::string missing;
    const std::string needed = gitAttributesText();
    std::string_view lines = needed;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        if (std::find(present.begin(), present.end(), line) == present.end()) {
            missing += std::string(line) + lineEnd;
        }
    }
    if (missing.empty()) {
        return merged;
    }
    // A last line without an end gets one first, so "*.png binary" becomes "*.png binary\n*
    // -text\n.children merge=union\n".
    if (!merged.empty() && merged.back() != '\n') {
        merged += lineEnd;
    }
    return merged + missing;
}

}  // namespace codelark::sync
