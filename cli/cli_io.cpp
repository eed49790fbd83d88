/*
 * Reads a subcommand's input from a named file or from standard input, and formats text for the
 * JSON lines the subcommands print. unreadableReason checks a path first, so a missing file, a
 * directory or a permission problem gives the system's message before anything is read. readInput
 * runs that check itself and then reads the whole input. reportUnreadable prints the reason it
 * leaves.
 */
#include "cli/cli_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace codelark::cli {

namespace {

// A null path counts as standard input just like "-", so a command whose FILE is optional can pass
// nullptr when none was given.
bool isStandardInput(const char* path) {
    return path == nullptr || std::strcmp(path, "-") == 0;
}

}  // namespace

std::string unreadableReason(const char* path) {
    if (isStandardInput(path)) {
        return {};
    }
    std::error_code ec;
    // The non-throwing overload puts a missing file or a denied search permission into ec instead
    // of throwing, and that message is returned as it stands.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) {
        return ec.message();
    }
    // A directory opens for reading on some systems and then reads as garbage or fails late.
    if (std::filesystem::is_directory(status)) {
        return std::strerror(EISDIR);
    }
    // Opening and closing at once tests read permission without reading; readInput opens the file
    // again afterwards.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    std::fclose(file);
    return {};
}

std::optional<std::string> readInput(const char* path, std::string& reason) {
    reason = unreadableReason(path);
    if (!reason.empty()) {
        return std::nullopt;
    }
    const bool fromStdin = isStandardInput(path);
    std::FILE* file = fromStdin ? stdin : std::fopen(path, "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string content;
    char chunk[1 << 16];
    std::size_t got = 0;
    // fread returns 0 both at end of file and on an error, so the loop ends either way and ferror
    // tells the two apart below.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    // errno is saved before fclose, which may overwrite it.
    const int error = errno;
    // Standard input stays open; only a file this function opened is closed.
    if (!fromStdin) {
        std::fclose(file);
    }
    if (failed) {
        reason = std::strerror(error);
        return std::nullopt;
    }
    return content;
}

void reportUnreadable(const char* command, const char* path, const std::string& reason) {
    std::fprintf(stderr, "codelark-cli %s: cannot read '%s': %s\n", command,
                 path != nullptr ? path : "-", reason.c_str());
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace codelark::cli
