/*
 * Renders source text into the page file: short texts on the caller's thread, long ones on one
 * worker thread started by the first long publish. Each publish takes a new generation from
 * latest_, and a page whose generation is no longer latest_ is not written, so the newest text
 * wins. mutex_ guards the job fields and the file writes. changed_ wakes the worker for a job or a
 * stop, and wakes finishPending once the worker is idle.
 */
#include "display/page_publisher.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "library/file_modes.h"

namespace codelark::display {

PagePublisher::PagePublisher(Renderer render, std::filesystem::path pagePath,
                             Renderer renderElsewhere)
    : render_(std::move(render)),
      renderElsewhere_(std::move(renderElsewhere)),
      pagePath_(std::move(pagePath)) {}

// A render already running finishes, but its page is not written, because stopping_ is checked
// after it.
PagePublisher::~PagePublisher() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void PagePublisher::setPublishedHandler(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    published_ = std::move(handler);
}

bool PagePublisher::publish(std::string source) {
    // kBackgroundBytes is 1,048,576. A 2,000,000-byte source goes to the worker. A later 100-byte
    // publish raises latest_ and clears hasJob_, so the long page is dropped.
    if (renderElsewhere_ && source.size() > kBackgroundBytes) {
        {
            const std::lock_guard lock(mutex_);
            // An older job not yet started is overwritten; only the newest waits.
            job_ = std::move(source);
            hasJob_ = true;
            jobGeneration_ = ++latest_;
            if (!worker_.joinable()) {
                worker_ = std::thread([this] { work(); });
            }
        }
        changed_.notify_all();
        return true;
    }
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(mutex_);
        generation = ++latest_;
        hasJob_ = false;  // a page for an older text is of no use any more
    }
    const std::string page = render_ ? render_(source) : std::string();
    std::function<void()> published;
    bool written = false;
    {
        const std::lock_guard lock(mutex_);
        // If a newer publish took a generation meanwhile, this page is stale: nothing is written,
        // yet true is returned. The handler is copied under the lock and run outside it.
        written = generation != latest_ || writeFile(page);
        published = published_;
    }
    if (published) {
        published();
    }
    return written;
}

void PagePublisher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || hasJob_; });
        if (stopping_) {
            return;
        }
        // The job is moved out and the lock released during the render, so publish can queue a
        // newer text meanwhile. busy_ lets finishPending wait for this render.
        const std::string source = std::move(job_);
        const std::uint64_t generation = jobGeneration_;
        job_.clear();
        hasJob_ = false;
        busy_ = true;
        lock.unlock();
        const std::string page = renderElsewhere_(source);
        lock.lock();
        busy_ = false;
        if (generation == latest_ && !stopping_) {
            writeFile(page);
            if (published_) {
                published_();
            }
        }
        changed_.notify_all();
    }
}

void PagePublisher::finishPending() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || (!hasJob_ && !busy_); });
}

bool PagePublisher::writeFile(const std::string& page) {
    // Replaced in place: the web view only reads it after this returns, on a later event.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openPrivateFileForWriting(pagePath_),
                                                         &std::fclose);
    if (!file) {
        return false;
    }
    const bool written =
        page.empty() || std::fwrite(page.data(), 1, page.size(), file.get()) == page.size();
    // The file is released from the guard so that fclose's result counts. Failing to open, a short
    // write or a failed close gives false.
    return std::fclose(file.release()) == 0 && written;
}

void PagePublisher::removeFile() {
    // Waiting first keeps a background write from recreating the file after it is removed. The
    // error code is ignored, so a missing file is no failure.
    finishPending();
    const std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::remove(pagePath_, ec);
}

}  // namespace codelark::display
