#pragma once
// Turns the text view's text into the page file: render, then replace the file's bytes. A long
// text is rendered on a thread of its own, so that the window stays responsive; a later text
// always wins over a page still being made for an earlier one.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace codelark::display {

class PagePublisher final {
public:
    /// `render` turns source text into page text (both GB18030).
    using Renderer = std::function<std::string(std::string_view)>;

    /// `render` runs on the calling thread. `renderElsewhere`, when given, renders long sources
    /// on the publisher's own thread; it must share no state with `render`.
    PagePublisher(Renderer render, std::filesystem::path pagePath, Renderer renderElsewhere = {});
    ~PagePublisher();
    PagePublisher(const PagePublisher&) = delete;
    PagePublisher& operator=(const PagePublisher&) = delete;

    /// Sources longer than this are rendered on the publisher's own thread.
    static constexpr std::size_t kBackgroundBytes = 1 << 20;

    /// Renders `source` and writes the page file; false when the file could not be written. The
    /// published handler runs before it returns. A long source only starts its page: true, and
    /// the handler runs on the publisher's thread once that page is in the file, unless a later
    /// publish replaced it (a long source is kept as given, not copied).
    bool publish(std::string source);
    /// Runs after each publish has ended, as told above; it must not publish itself.
    void setPublishedHandler(std::function<void()> handler);
    /// Waits until no page is being made in the background.
    void finishPending();
    /// Deletes the page file (at close), after any page still being made; missing is fine.
    void removeFile();

    const std::filesystem::path& pagePath() const { return pagePath_; }

private:
    bool writeFile(const std::string& page);
    void work();

    Renderer render_;
    Renderer renderElsewhere_;
    std::filesystem::path pagePath_;

    std::mutex mutex_;  // guards everything below, and the file itself
    std::condition_variable changed_;
    std::thread worker_;
    std::string job_;
    bool hasJob_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::uint64_t latest_ = 0;  // the generation of the newest publish
    std::uint64_t jobGeneration_ = 0;
    std::function<void()> published_;
};

}  // namespace codelark::display
