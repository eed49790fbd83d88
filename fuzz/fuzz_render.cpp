// Any source text renders without a crash, and no internal marker reaches the page.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/ide_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
    static codelark::IdeRenderer renderer;  // one renderer for the whole run, as in the program
    codelark::RenderOptions options;
    options.declarationsOnly = (data[0] & 1) != 0;
    renderer.loadSource(source, options);
    std::vector<codelark::OutlineEntry> outline;
    const std::string page =
        renderer.renderPage((data[0] & 2) != 0, (data[0] & 4) != 0, outline, (data[0] & 8) != 0);
    if (page.find("###") != std::string::npos &&
        std::string_view(source).find("###") == std::string_view::npos) {
        std::abort();
    }
    return 0;
}
