/*
 * Reads and writes the sync base, a line-based text file. A header line is followed by
 * tab-separated records: "folder", "stamp", "records", "watch", and one "node" line per node with
 * parents before children. readSyncBase rejects the whole file on any unknown or malformed line, a
 * duplicate node id, or a folder key that differs from the one given. It accepts two headers;
 * under the older one, "records" and "watch" lines are refused and node lines carry two fewer
 * fields. writeSyncBase writes the head through appendBaseHead and then one node line each, in the
 * stored order when it covers every node. The file also holds helpers for file stamps, the
 * file-system clock and folder keys.
 */
#include "sync/sync_base.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "index/store_stamp.h"
#include "library/node_identity.h"
#include "sync/base_format.h"
#include "sync/file_stat.h"
#include "sync/folder_scan.h"
#include "sync/text_form.h"

namespace codelark::sync {

FileStamp stampFile(const std::filesystem::path& folder, const std::string& relative) {
    // The file's current stat is taken under the folder, while the stamp keeps the relative path
    // as given.
    const FileStat stat = statFile(folderPath(folder, relative));
    return FileStamp{relative, stat.size, stat.time, stat.changeTime, stat.inode};
}

void waitForNextClockTick(const std::filesystem::path& probe) {
    // Each call rewrites the probe with one byte and returns its modification time, so every call
    // is a fresh write.
    const auto clock = [&probe] {
        std::ofstream(probe, std::ios::binary | std::ios::trunc).put('.');
        return statFile(probe).time;
    };
    const std::int64_t start = clock();
    // Two seconds cover the coarsest clock of a file system (FAT).
    for (int waited = 0; start != 0 && waited < 2100 && clock() <= start; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::error_code ec;
    // Removal errors are ignored; the probe is only scratch.
    std::filesystem::remove(probe, ec);
}

std::optional<RecordFileStamp> readRecordFileStamp(const std::filesystem::path& edbPath) {
    const std::optional<index::StoreStamp> stamp = index::readStoreStamp(edbPath);
    if (!stamp) {
        return std::nullopt;
    }
    return RecordFileStamp{stamp->recordsCounter, stamp->recordsSize};
}

std::filesystem::path syncBasePath(const std::filesystem::path& edbPath) {
    return edbPath.parent_path() / "Codelark.sync";
}

// weakly_canonical resolves the part of the path that exists; when it fails, the absolute,
// lexically normal form is used. Trailing separators are then trimmed, e.g. "/work/src/" becomes
// "/work/src", while a lone "/" is kept by the size check.
std::string folderKey(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(folder, ec);
    if (ec) {
        absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    }
    std::string key(reinterpret_cast<const char*>(absolute.u8string().c_str()));
    while (key.size() > 1 && (key.back() == '/' || key.back() == '\\')) {
        key.pop_back();
    }
    return key;
}

std::optional<SyncBase> readSyncBase(const std::filesystem::path& file,
                                     const std::filesystem::path& folder) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    // Opened with ios::ate, so tellg gives the file size; a failed tellg (-1) is clamped to an
    // empty buffer.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    if (!in.seekg(0) || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    SyncBase base;
    // The newline count bounds the number of node lines, so the containers are reserved once.
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    base.tree.nodes.reserve(lines);
    base.files.reserve(lines);
    base.order.reserve(lines);
    BaseFields f;
    // Points into the children map; unordered_map keeps references to its values valid across
    // inserts, so the cache survives later emplaces.
    std::vector<std::string>* siblings = nullptr;  // the last line's parent's children
    std::string_view siblingsOf;
    std::size_t start = 0;
    int lineNumber = 0;
    // True under the current header; false under the first header, whose node lines hold only size
    // and time.
    bool second = true;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string_view line(bytes.data() + start, end - start);
        // The final line is read even without a trailing newline; a trailing newline ends the loop
        // without an empty line.
        start = end + 1;
        if (++lineNumber == 1) {
            if (line != kBaseHeader && line != kFirstBaseHeader) {
                return std::nullopt;
            }
            second = line == kBaseHeader;
            continue;
        }
        // Any line that matches none of the branches below, including an empty one, rejects the
        // whole base.
        const std::size_t fields = splitTabs(line, f);
        if (f[0] == "folder" && fields == 2) {
            base.folder = std::string(f[1]);
        } else if (f[0] == "stamp" && fields == 2) {
            if (!parseNumber(f[1], base.memoStamp)) {
                return std::nullopt;
            }
        } else if (second && f[0] == "records" && fields == 3) {
            RecordFileStamp records;
            if (!parseNumber(f[1], records.counter) || !parseNumber(f[2], records.size)) {
                return std::nullopt;
            }
            base.records = records;
        } else if (second && f[0] == "watch" && fields == 6) {
            FileStamp stamp;
            if (!parseStamp(f, 1, stamp)) {
                return std::nullopt;
            }
            stamp.path = std::string(f[5]);
            base.watched.push_back(std::move(stamp));
        } else if (f[0] == "node" && fields == (second ? 13u : 11u)) {
            const std::string_view id = f[1];
            const std::string_view parent = f[2];
            NodeState node;
            FileStamp stamp;
            const std::size_t last = fields - 1;
            std::optional<std::string> name = unescapeField(f[last]);
            const bool stamped =
                second ? parseStamp(f, 7, stamp)
                       : parseNumber(f[7], stamp.size) && parseNumber(f[8], stamp.time);
            // An empty parent stands for the root; any other parent, like the id itself, must pass
            // isNodeId. Both hashes are hexadecimal.
            if (!isNodeId(id) || (!parent.empty() && !isNodeId(parent)) || !name ||
                !parseNumber(f[3], node.content.kind) ||
                !parseNumber(f[5], node.content.codeHash, 16) ||
                !parseNumber(f[6], node.content.remarkHash, 16) || !stamped) {
                return std::nullopt;
            }
            node.parent = std::string(parent);
            // Only "+" means expanded; any other value reads as collapsed.
            node.expanded = f[4] == "+";
            node.content.name = std::move(*name);
            stamp.path = std::string(f[last - 1]);
            const auto [at, added] = base.tree.nodes.try_emplace(std::string(id), std::move(node));
            // A duplicate id rejects the whole base instead of letting one line override another.
            if (!added) {
                return std::nullopt;
            }
            // Consecutive lines with the same parent reuse the cached list, and children are
            // appended in file order, which keeps sibling order.
            if (siblings == nullptr || siblingsOf != parent) {
                siblings = &base.tree.children[at->second.parent];
                siblingsOf = at->second.parent;
            }
            siblings->push_back(at->first);
            base.order.push_back(at->first);
            base.files.emplace(at->first, std::move(stamp));
        } else {
            return std::nullopt;
        }
    }
    // An empty file is rejected. So is a base whose folder line differs from this folder's key, or
    // that has no folder line and thus an empty folder.
    if (lineNumber == 0 || base.folder != folderKey(folder)) {
        return std::nullopt;
    }
    return base;
}

bool writeSyncBase(const std::filesystem::path& file, const SyncBase& base) {
    return writeBaseFile(file, [&base](std::string& out, std::int64_t now) {
        // About 200 bytes per node line, an estimate that avoids regrowing the buffer.
        out.reserve(base.tree.nodes.size() * 200);
        appendBaseHead(out, base.folder, base.memoStamp, base.records, base.watched, now);
        // The stored order is trusted only when it has exactly as many ids as there are nodes;
        // otherwise the tree's preorder is computed.
        const std::vector<std::string> preorder = base.order.size() == base.tree.nodes.size()
                                                      ? std::vector<std::string>()
                                                      : base.tree.preorder();
        // A node with no file stamp is written with a zero stamp and an empty path.
        const FileStamp none;
        for (const std::string& id : preorder.empty() ? base.order : preorder) {
            const NodeState& node = base.tree.nodes.at(id);
            const auto stamp = base.files.find(id);
            const FileStamp& f = stamp == base.files.end() ? none : stamp->second;
            out += "node\t";
            out += id;
            out += '\t';
            out += node.parent;
            out += '\t';
            appendNumber(out, node.content.kind);
            out += node.expanded ? "\t+\t" : "\t-\t";
            appendHex(out, node.content.codeHash);
            out += '\t';
            appendHex(out, node.content.remarkHash);
            out += '\t';
            appendStamp(out, f, now);
            out += '\t';
            out += f.path;
            out += '\t';
            // The name is the last field and is escaped, so that readSyncBase's unescapeField can
            // recover it.
            out += escapeField(node.content.name);
            out += '\n';
        }
    });
}

}  // namespace codelark::sync
