/*
 * Opens the library for the start, usually off the main thread. openLibraryForStart copies the
 * result's flags into a new OpenedLibrary. LibraryPreloader runs it on a thread started by its
 * constructor, reports through progress_ and hands the result over in take().
 */
#include "app/startup/library_preload.h"

#include "library/startup_backup.h"

namespace codelark::app {

std::unique_ptr<OpenedLibrary> openLibraryForStart(const ProgramPaths& paths,
                                                   StartupProgress* progress) {
    auto opened = std::make_unique<OpenedLibrary>();
    StartupCopyProgress copied;
    if (progress != nullptr) {
        // Without a progress object the callback stays empty, so the copy reports nowhere.
        copied = [progress](std::uintmax_t done, std::uintmax_t total) {
            progress->record(done, total);
        };
    }
    const LibraryStartResult result =
        openLibraryAtStart(opened->library, paths.storePath, paths.readOnly, copied);
    opened->warning = result.warning;
    opened->offerRestore = result.offerRestore;
    opened->copyWhenDeclined = result.copyWhenDeclined;
    opened->keepStoreAside = result.keepStoreAside;
    return opened;
}

LibraryPreloader::LibraryPreloader(ProgramPaths paths)
    : paths_(std::move(paths)), thread_([this] {
          result_ = openLibraryForStart(paths_, &progress_);
          progress_.finish();
      }) {}

// Without a call to take, the destructor still joins, so the thread never outlives the members it
// writes.
LibraryPreloader::~LibraryPreloader() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::unique_ptr<OpenedLibrary> LibraryPreloader::take() {
    if (thread_.joinable()) {
        thread_.join();
    }
    // After the move result_ is null, so a second take returns nullptr.
    return std::move(result_);
}

}  // namespace codelark::app
