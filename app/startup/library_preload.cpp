#include "app/startup/library_preload.h"

#include "library/startup_backup.h"

namespace codelark::app {

std::unique_ptr<OpenedLibrary> openLibraryForStart(const ProgramPaths& paths) {
    auto opened = std::make_unique<OpenedLibrary>();
    const LibraryStartResult result =
        openLibraryAtStart(opened->library, paths.storePath, paths.readOnly);
    opened->warning = result.warning;
    opened->offerRestore = result.offerRestore;
    return opened;
}

LibraryPreloader::LibraryPreloader(ProgramPaths paths)
    : paths_(std::move(paths)), thread_([this] { result_ = openLibraryForStart(paths_); }) {}

LibraryPreloader::~LibraryPreloader() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::unique_ptr<OpenedLibrary> LibraryPreloader::take() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return std::move(result_);
}

}  // namespace codelark::app
