#pragma once
// The library as the start opens it: the start-up copies, then open or create, then the tree.
// The program does this on a thread of its own while the window system and the widgets start,
// and hands the result to the main window; nothing else touches it until then.

#include <memory>
#include <string>
#include <thread>

#include "app/startup/program_paths.h"
#include "app/startup/startup_progress.h"
#include "library/code_library.h"
#include "library/record_store.h"
#include "library/tree_model.h"

namespace codelark::app {

struct OpenedLibrary {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    /// The start's warning (GB18030), shown by the window; empty when the library opened.
    std::string warning;
    /// The store was damaged and moved aside: the warning offers to put the start-up copy back.
    bool offerRestore = false;
    /// The store was left uncopied until the user declines the restore (fewer records).
    bool copyWhenDeclined = false;
    /// A restore keeps the store's files under other names (the start did not trust them).
    bool keepStoreAside = false;
};

/// Makes the start-up copies of the store, then opens or creates the library and loads its tree;
/// `progress` follows the copies.
std::unique_ptr<OpenedLibrary> openLibraryForStart(const ProgramPaths& paths,
                                                   StartupProgress* progress = nullptr);

/// Runs openLibraryForStart on its own thread from construction until take().
class LibraryPreloader final {
public:
    explicit LibraryPreloader(ProgramPaths paths);
    ~LibraryPreloader();
    LibraryPreloader(const LibraryPreloader&) = delete;
    LibraryPreloader& operator=(const LibraryPreloader&) = delete;

    /// Waits for the thread and hands over the library (once; nullptr afterwards).
    std::unique_ptr<OpenedLibrary> take();

    /// How far the start-up copy has come; finished when the library is open.
    StartupProgress& progress() { return progress_; }

private:
    ProgramPaths paths_;
    StartupProgress progress_;
    std::unique_ptr<OpenedLibrary> result_;
    std::thread thread_;
};

}  // namespace codelark::app
