#include "sync/sync_base.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include "library/node_identity.h"
#include "sync/text_form.h"

namespace codelark::sync {

namespace {

constexpr std::string_view kHeader = "codelark-sync 1";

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

}  // namespace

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
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (++lineNumber == 1) {
            if (line != kHeader) {
                return std::nullopt;
            }
            continue;
        }
        const std::vector<std::string_view> f = splitTabs(line);
        if (f[0] == "folder" && f.size() == 2) {
            base.folder = std::string(f[1]);
        } else if (f[0] == "stamp" && f.size() == 2) {
            if (!parseNumber(f[1], base.memoStamp)) {
                return std::nullopt;
            }
        } else if (f[0] == "node" && f.size() == 11) {
            const std::string id(f[1]);
            const std::string parent(f[2]);
            NodeState node;
            FileStamp stamp;
            node.parent = parent;
            const std::optional<std::string> name = unescapeField(f[10]);
            if (!isNodeId(id) || (!parent.empty() && !isNodeId(parent)) || !name ||
                !parseNumber(f[3], node.content.kind) ||
                !parseNumber(f[5], node.content.codeHash, 16) ||
                !parseNumber(f[6], node.content.remarkHash, 16) || !parseNumber(f[7], stamp.size) ||
                !parseNumber(f[8], stamp.time) || base.tree.nodes.count(id) != 0) {
                return std::nullopt;
            }
            node.expanded = f[4] == "+";
            node.content.name = *name;
            stamp.path = std::string(f[9]);
            base.tree.children[parent].push_back(id);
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
    std::string out(kHeader);
    out += "\nfolder\t" + base.folder + "\nstamp\t" + std::to_string(base.memoStamp) + '\n';
    for (const std::string& id : base.tree.preorder()) {
        const NodeState& node = base.tree.nodes.at(id);
        const auto stamp = base.files.find(id);
        const FileStamp none;
        const FileStamp& f = stamp == base.files.end() ? none : stamp->second;
        out += "node\t" + id + '\t' + node.parent + '\t' + std::to_string(node.content.kind) +
               '\t' + (node.expanded ? "+" : "-") + '\t' + hex(node.content.codeHash) + '\t' +
               hex(node.content.remarkHash) + '\t' + std::to_string(f.size) + '\t' +
               std::to_string(f.time) + '\t' + f.path + '\t' + escapeField(node.content.name) +
               '\n';
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(std::random_device{}());
    {
        std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
        if (!outFile.write(out.data(), static_cast<std::streamsize>(out.size())) ||
            !outFile.flush()) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace codelark::sync
