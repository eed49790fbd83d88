#include "app/core/page_publisher.h"

#include <cstdio>
#include <memory>

namespace codelark::app {

PagePublisher::PagePublisher(Renderer render, std::filesystem::path pagePath)
    : render_(std::move(render)), pagePath_(std::move(pagePath)) {}

bool PagePublisher::publish(std::string_view source) {
    const std::string page = render_ ? render_(source) : std::string();
    // Replaced in place: the web view only reads it after this returns, on a later event.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(pagePath_.string().c_str(), "wb"), &std::fclose);
    if (!file) {
        return false;
    }
    const bool written =
        page.empty() || std::fwrite(page.data(), 1, page.size(), file.get()) == page.size();
    return std::fclose(file.release()) == 0 && written;
}

void PagePublisher::removeFile() {
    std::error_code ec;
    std::filesystem::remove(pagePath_, ec);
}

}  // namespace codelark::app
