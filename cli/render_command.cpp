// codelark-cli render: the page that the main window writes for a source text.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "render/ide_renderer.h"
#include "text/gb_text.h"

namespace codelark::cli {

namespace {

bool readAll(const char* path, std::string& out) {
    const bool fromStdin = path == nullptr || std::strcmp(path, "-") == 0;
    std::FILE* file = fromStdin ? stdin : std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // A file's size is known beforehand; the whole text is then read into room made once.
    if (!fromStdin && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0) {
            out.reserve(static_cast<std::size_t>(size));
        }
        std::rewind(file);
    }
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        out.append(chunk, got);
    }
    const bool ok = std::ferror(file) == 0;
    if (!fromStdin) {
        std::fclose(file);
    }
    return ok;
}

// What makes the page a document of its own that a browser opens with the right characters: the
// page itself is the fragment the main window's view is handed with its charset beside it.
std::string documentHead(bool utf8) {
    return std::string("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"") +
           (utf8 ? "utf-8" : "gb18030") + "\">\r\n<title>Codelark</title>\r\n</head>\r\n<body>\r\n";
}

constexpr std::string_view kDocumentTail = "\r\n</body>\r\n</html>\r\n";

}  // namespace

int runRenderCommand(int argc, char** argv) {
    RenderOptions options;
    bool credit = false;
    bool sourceBox = true;
    bool utf8 = false;
    bool strict = false;
    bool document = false;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--declarations-only") == 0) {
            options.declarationsOnly = true;
        } else if (std::strcmp(arg, "--credit") == 0) {
            credit = true;
        } else if (std::strcmp(arg, "--no-source-box") == 0) {
            sourceBox = false;
        } else if (std::strcmp(arg, "--strict") == 0) {
            strict = true;
        } else if (std::strcmp(arg, "--utf8") == 0) {
            utf8 = true;
        } else if (std::strcmp(arg, "--document") == 0) {
            document = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return usageError("render", std::string("unknown option '") + arg + "'");
        } else if (path != nullptr) {
            return usageError("render", "only one FILE can be given");
        } else {
            path = arg;
        }
    }

    // A directory or a file that cannot be opened is refused before any reading starts.
    if (const std::string reason = unreadableReason(path); !reason.empty()) {
        reportUnreadable("render", path, reason);
        return 1;
    }
    std::string input;
    if (!readAll(path, input)) {
        std::fprintf(stderr, "codelark-cli render: cannot read '%s'\n", path ? path : "-");
        return 1;
    }
    // The bytes go in as they are, line ends included, as the edit box hands them over.
    IdeRenderer renderer;
    // The page goes out as it is read back: a huge source's page is never held whole.
    std::FILE* spill = std::tmpfile();
    renderer.spillCodeInto(spill);
    if (utf8) {
        input = text::fromUtf8(input);
    }
    if (strict) {
        renderer.loadSource(input, options);
    } else {
        renderer.loadAnySource(input, options);
    }
    bool written = true;
    const auto write = [&written](std::string_view out) {
        written = written && std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    };
    if (document) {
        write(documentHead(utf8));
    }
    const bool replayed = renderer.writePage(
        {.credit = credit, .sourceBox = sourceBox}, [utf8, &write](std::string_view piece) {
            // Every piece ends at a tag or a whole fragment, so each converts on its own.
            const std::string converted = utf8 ? text::toUtf8(piece) : std::string();
            write(utf8 ? std::string_view(converted) : piece);
        });
    if (document) {
        write(kDocumentTail);
    }
    if (spill != nullptr) {
        std::fclose(spill);
    }
    if (!replayed || !written || std::fflush(stdout) != 0) {
        std::fputs("codelark-cli render: cannot write the page\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace codelark::cli
