#pragma once
// The library's folder form as the program's commands use it: the sync folder chosen through
// "同步文件夹..." (kept in the settings), the sync at start, at close and on "立即同步", and
// "从文件夹导入源码...". The window picks the folders; these functions do the rest and speak to the
// user through the pieces they are given.

#include <filesystem>
#include <functional>

#include "library/code_library.h"
#include "library/message_boxes.h"
#include "library/progress_display.h"
#include "library/settings_file.h"
#include "library/status_bar.h"

namespace codelark::sync {

/// When a sync runs: only the menu command says that no folder is set.
enum class SyncMoment { Start, Command, Close };

/// What the folder commands work with, borrowed.
struct FolderCommandParts {
    CodeLibrary& library;
    SettingsFile& settings;
    MessageBoxes& messages;
    ProgressDisplay& progress;
    StatusBar& status;
    /// The library's store file; the sync's base lies beside it.
    std::filesystem::path storePath;
    /// Writes the text view back into the node it shows and returns that node's record (0 when
    /// none is shown). A sync calls it before it reads the library, except at close.
    std::function<int()> writeBackShownNode;
};

/// The chosen sync folder, from the settings; empty when none is set.
std::filesystem::path syncFolderOf(const SettingsFile& settings);

/// Keeps `chosen` as the sync folder and syncs at once; nothing when the user chose none (empty).
void chooseSyncFolder(const FolderCommandParts& parts, const std::filesystem::path& chosen);

/// Syncs the library with its folder when one is set: the result in the status bar, the
/// conflicts and failures in a message. The text view's edit is written back first (except at
/// close, which never writes it back), and the node shown stays selected after the tree reloads.
void syncWithFolder(const FolderCommandParts& parts, SyncMoment moment);

/// Adds the folder of sources `chosen` under the item `parentItem`, one node per file, with the
/// progress in the status bar; nothing when the user chose none (empty).
void importSourceFolder(const FolderCommandParts& parts, const std::filesystem::path& chosen,
                        int parentItem);

}  // namespace codelark::sync
