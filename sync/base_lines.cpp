/*
 * Reads the sync base file into one byte buffer and indexes its node lines without copying them,
 * then writes the file back from those pieces. readBaseLines loads the whole file and demands the
 * header as its first line. Node lines go through parseNodeLine into views that point into that
 * buffer, and the folder, stamp, records and watch lines are taken apart field by field.
 * writeBaseLines rebuilds each node line from its kept head and tail around freshly written hashes
 * and stamp, so every other field keeps its bytes.
 */
#include "sync/base_lines.h"

#include <fstream>

#include "library/node_identity.h"
#include "sync/base_format.h"

namespace codelark::sync {

namespace {

// A node line, checked as the full reader checks it except for its name.
bool parseNodeLine(std::string_view line, BaseLine& node) {
    // The line must split into exactly kMostFields tab fields, and the fields read below reach
    // f[12]. Field 1 must be an identifier, field 2 empty or an identifier, and field 4 a plus or
    // minus sign.
    BaseFields f;
    if (splitTabs(line, f) != kMostFields || f[0] != "node" || !isNodeId(f[1]) ||
        (!f[2].empty() && !isNodeId(f[2])) || (f[4] != "+" && f[4] != "-")) {
        return false;
    }
    int kind = 0;
    // Both hashes are hexadecimal. The stamp is read from field 7 on, so it fills fields 7 to 10,
    // just as a watch line's stamp fills fields 1 to 4 before its path in field 5.
    if (!parseNumber(f[3], kind) || !parseNumber(f[5], node.codeHash, 16) ||
        !parseNumber(f[6], node.remarkHash, 16) || !parseStamp(f, 7, node.stamp)) {
        return false;
    }
    node.id = f[1];
    node.path = f[11];
    node.name = f[12];
    // head runs from the line's start through the tab before the code hash, and tail starts at the
    // tab before the path, so writeBaseLines can put new hashes and a new stamp between them.
    node.head = line.substr(0, static_cast<std::size_t>(f[5].data() - line.data()));
    node.tail = line.substr(static_cast<std::size_t>(f[11].data() - line.data()) - 1);
    return true;
}

}  // namespace

std::optional<BaseLines> readBaseLines(const std::filesystem::path& file,
                                       const std::filesystem::path& folder) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    BaseLines base;
    // The stream was opened at its end, so tellg gives the file size; a failing tellg of -1 is
    // clamped to an empty buffer.
    base.bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    if (!in.seekg(0) ||
        !in.read(base.bytes.data(), static_cast<std::streamsize>(base.bytes.size()))) {
        return std::nullopt;
    }
    const std::string_view bytes = base.bytes;
    bool header = true;
    bool records = false;
    BaseFields f;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const std::string_view line = bytes.substr(start, end - start);
        // A last line without a newline ends at the buffer's end; a trailing newline leaves start
        // at the size, so no empty line is read after it.
        start = end + 1;
        if (header) {
            if (line != kBaseHeader) {
                return std::nullopt;
            }
            header = false;
            continue;
        }
        if (line.starts_with("node\t")) {
            // The node's views and its byId key point into base.bytes. An identifier seen twice
            // makes the emplace fail and rejects the whole file.
            BaseLine& node = base.nodes.emplace_back();
            if (!parseNodeLine(line, node) ||
                !base.byId.emplace(node.id, base.nodes.size() - 1).second) {
                return std::nullopt;
            }
            continue;
        }
        // Any other line must be one of the four known kinds with its exact field count, or the
        // file is rejected. A later folder, stamp or records line overwrites an earlier one, while
        // watch lines add up.
        const std::size_t fields = splitTabs(line, f);
        if (f[0] == "folder" && fields == 2) {
            base.folder = std::string(f[1]);
        } else if (f[0] == "stamp" && fields == 2 && parseNumber(f[1], base.memoStamp)) {
        } else if (f[0] == "records" && fields == 3 && parseNumber(f[1], base.records.counter) &&
                   parseNumber(f[2], base.records.size)) {
            records = true;
        } else if (FileStamp stamp; f[0] == "watch" && fields == 6 && parseStamp(f, 1, stamp)) {
            stamp.path = std::string(f[5]);
            base.watched.push_back(std::move(stamp));
        } else {
            return std::nullopt;
        }
    }
    // An empty file never clears header. A base without a records line or a watch line, or one
    // made for another folder key, is rejected as well.
    if (header || !records || base.watched.empty() || base.folder != folderKey(folder)) {
        return std::nullopt;
    }
    return base;
}

bool writeBaseLines(const std::filesystem::path& file, const BaseLines& base) {
    return writeBaseFile(file, [&base](std::string& out, std::int64_t now) {
        out.reserve(base.bytes.size() + 4096);
        appendBaseHead(out, base.folder, base.memoStamp, base.records, base.watched, now);
        for (const BaseLine& node : base.nodes) {
            out += node.head;
            appendHex(out, node.codeHash);
            out += '\t';
            appendHex(out, node.remarkHash);
            out += '\t';
            appendStamp(out, node.stamp, now);
            out += node.tail;
            out += '\n';
        }
    });
}

}  // namespace codelark::sync
