#pragma once
// Turns the text view's text into the page file: render, then replace the file's bytes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace codelark::app {

class PagePublisher final {
public:
    /// `render` turns source text into page text (both GB18030).
    using Renderer = std::function<std::string(std::string_view)>;

    PagePublisher(Renderer render, std::filesystem::path pagePath);

    /// Renders `source` and writes the page file; false when the file could not be written.
    bool publish(std::string_view source);
    /// Deletes the page file (at close); missing is fine.
    void removeFile();

    const std::filesystem::path& pagePath() const { return pagePath_; }

private:
    Renderer render_;
    std::filesystem::path pagePath_;
};

}  // namespace codelark::app
