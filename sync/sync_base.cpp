#include "sync/sync_base.h"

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
#include "sync/file_stat.h"
#include "sync/folder_scan.h"
#include "sync/text_form.h"

namespace codelark::sync {

namespace {

constexpr std::string_view kHeader = "codelark-sync 2";
// Bases of the first form have no change times, file numbers, record file or watched files:
// each of their files is read once more, and their first sync takes the whole way.
constexpr std::string_view kFirstHeader = "codelark-sync 1";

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

// A change time no file has: the stamp never matches.
constexpr std::int64_t kUnsettled = -1;

template <typename T>
bool parseNumber(std::string_view text, T& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

std::string hex(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// "size, time, change time, file number" fields from `at` on.
bool parseStamp(const std::vector<std::string_view>& f, std::size_t at, FileStamp& stamp) {
    return parseNumber(f[at], stamp.size) && parseNumber(f[at + 1], stamp.time) &&
           parseNumber(f[at + 2], stamp.changeTime) && parseNumber(f[at + 3], stamp.inode);
}

std::string stampFields(const FileStamp& f) {
    return std::to_string(f.size) + '\t' + std::to_string(f.time) + '\t' +
           std::to_string(f.changeTime) + '\t' + std::to_string(f.inode);
}

}  // namespace

FileStamp stampFile(const std::filesystem::path& folder, const std::string& relative) {
    const FileStat stat = statFile(folderPath(folder, relative));
    return FileStamp{relative, stat.size, stat.time, stat.changeTime, stat.inode};
}

void waitForNextClockTick(const std::filesystem::path& probe) {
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    SyncBase base;
    std::size_t start = 0;
    int lineNumber = 0;
    bool second = true;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (++lineNumber == 1) {
            if (line != kHeader && line != kFirstHeader) {
                return std::nullopt;
            }
            second = line == kHeader;
            continue;
        }
        const std::vector<std::string_view> f = splitTabs(line);
        if (f[0] == "folder" && f.size() == 2) {
            base.folder = std::string(f[1]);
        } else if (f[0] == "stamp" && f.size() == 2) {
            if (!parseNumber(f[1], base.memoStamp)) {
                return std::nullopt;
            }
        } else if (second && f[0] == "records" && f.size() == 3) {
            RecordFileStamp records;
            if (!parseNumber(f[1], records.counter) || !parseNumber(f[2], records.size)) {
                return std::nullopt;
            }
            base.records = records;
        } else if (second && f[0] == "watch" && f.size() == 6) {
            FileStamp stamp;
            if (!parseStamp(f, 1, stamp)) {
                return std::nullopt;
            }
            stamp.path = std::string(f[5]);
            base.watched.push_back(std::move(stamp));
        } else if (f[0] == "node" && f.size() == (second ? 13u : 11u)) {
            const std::string id(f[1]);
            const std::string parent(f[2]);
            NodeState node;
            FileStamp stamp;
            node.parent = parent;
            const std::size_t last = f.size() - 1;
            const std::optional<std::string> name = unescapeField(f[last]);
            const bool stamped =
                second ? parseStamp(f, 7, stamp)
                       : parseNumber(f[7], stamp.size) && parseNumber(f[8], stamp.time);
            if (!isNodeId(id) || (!parent.empty() && !isNodeId(parent)) || !name ||
                !parseNumber(f[3], node.content.kind) ||
                !parseNumber(f[5], node.content.codeHash, 16) ||
                !parseNumber(f[6], node.content.remarkHash, 16) || !stamped ||
                base.tree.nodes.count(id) != 0) {
                return std::nullopt;
            }
            node.expanded = f[4] == "+";
            node.content.name = *name;
            stamp.path = std::string(f[last - 1]);
            base.tree.children[parent].push_back(id);
            base.order.push_back(id);
            base.tree.nodes.emplace(id, std::move(node));
            base.files.emplace(id, std::move(stamp));
        } else {
            return std::nullopt;
        }
    }
    if (lineNumber == 0 || base.folder != folderKey(folder)) {
        return std::nullopt;
    }
    return base;
}

bool writeSyncBase(const std::filesystem::path& file, const SyncBase& base) {
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(std::random_device{}());
    std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
    if (!outFile) {
        return false;
    }
    // The new, empty file carries the file system's clock of now. A file whose time is not older
    // may still be edited within the same tick of that clock and keep its stamp: its stamp is
    // marked so that it never matches, and the next sync reads the file again.
    const std::int64_t now = statFile(temporary).time;
    const auto settled = [now](const FileStamp& stamp) {
        FileStamp kept = stamp;
        if (now != 0 && (stamp.time >= now || stamp.changeTime >= now)) {
            kept.changeTime = kUnsettled;
        }
        return kept;
    };
    std::string out(kHeader);
    out += "\nfolder\t" + base.folder + "\nstamp\t" + std::to_string(base.memoStamp) + '\n';
    if (base.records) {
        out += "records\t" + std::to_string(base.records->counter) + '\t' +
               std::to_string(base.records->size) + '\n';
    }
    for (const FileStamp& watched : base.watched) {
        out += "watch\t" + stampFields(settled(watched)) + '\t' + watched.path + '\n';
    }
    const std::vector<std::string> order =
        base.order.size() == base.tree.nodes.size() ? base.order : base.tree.preorder();
    for (const std::string& id : order) {
        const NodeState& node = base.tree.nodes.at(id);
        const auto stamp = base.files.find(id);
        const FileStamp none;
        const FileStamp& f = stamp == base.files.end() ? none : stamp->second;
        out += "node\t" + id + '\t' + node.parent + '\t' + std::to_string(node.content.kind) +
               '\t' + (node.expanded ? "+" : "-") + '\t' + hex(node.content.codeHash) + '\t' +
               hex(node.content.remarkHash) + '\t' + stampFields(settled(f)) + '\t' + f.path +
               '\t' + escapeField(node.content.name) + '\n';
    }
    if (!outFile.write(out.data(), static_cast<std::streamsize>(out.size())) || !outFile.flush()) {
        outFile.close();
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return false;
    }
    outFile.close();
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace codelark::sync
