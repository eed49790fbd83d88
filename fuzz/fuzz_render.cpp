// Any source text renders without a crash, and no internal marker reaches the page. A text
// that the IDE's rules can only show as the fatal-error block is rendered again without it,
// unless it holds control bytes; a text they render keeps that page.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "text/gb_text.h"

namespace {

bool holdsControlByte(std::string_view text) {
    if (!text.empty() && text.back() == '\x1A') {
        text.remove_suffix(1);  // an old end-of-file mark
    }
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
    });
}

// The control-byte block up to its line number.
const std::string& controlBlockHead() {
    static const std::string head = [] {
        const std::string block = codelark::html::controlByteBlock(1);
        return block.substr(0, block.find(codelark::text::fromUtf8("第1行")));
    }();
    return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
    static codelark::IdeRenderer renderer;  // one renderer for the whole run, as in the program
    codelark::RenderOptions options;
    options.declarationsOnly = (data[0] & 1) != 0;
    const bool credit = (data[0] & 2) != 0;
    const bool sourceBox = (data[0] & 4) != 0;
    const bool wantOutline = (data[0] & 8) != 0;
    std::vector<codelark::OutlineEntry> outline;

    renderer.loadSource(source, options);
    const std::string strict = renderer.renderPage({.credit = credit, .sourceBox = sourceBox},
                                                   wantOutline ? &outline : nullptr);
    renderer.loadAnySource(source, options);
    const std::string page = renderer.renderPage({.credit = credit, .sourceBox = sourceBox},
                                                 wantOutline ? &outline : nullptr);

    const bool markerInSource = source.find("###") != std::string_view::npos;
    for (const std::string* p : {&strict, &page}) {
        if (p->find("###") != std::string::npos && !markerInSource) {
            std::abort();
        }
    }
    const std::string& fatal = codelark::html::fatalBlock();
    if (strict.find(fatal) == std::string::npos) {
        if (page != strict) {
            std::abort();
        }
    } else if (page.find(fatal) != std::string::npos) {
        std::abort();
    } else if (holdsControlByte(source) != page.starts_with(controlBlockHead())) {
        std::abort();
    }
    return 0;
}
