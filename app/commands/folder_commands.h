#pragma once
// The library's folder form inside the program: the sync folder chosen through "同步文件夹..."
// (kept in the settings), the sync at start, at close and on "立即同步", and "从文件夹导入源码...".

#include <filesystem>
#include <string>

namespace codelark::app {

class AppSession;

/// When a sync runs: only the menu command says that no folder is set.
enum class SyncMoment { Start, Command, Close };

/// The chosen sync folder, from the settings; empty when none is set.
std::filesystem::path syncFolderOf(AppSession& session);

/// Lets the user pick the sync folder, keeps it in the settings and syncs at once.
void chooseSyncFolder(AppSession& session);

/// Syncs the library with its folder when one is set: the result in the status bar, the
/// conflicts and failures in a message. The text view's edit is written back first (except at
/// close, which never writes it back), and the node shown stays shown after the tree reloads.
void syncWithFolder(AppSession& session, SyncMoment moment);

/// Lets the user pick a folder of sources and adds it under the insertion parent, one node per
/// file, with the progress in the status bar.
void importSourceFolder(AppSession& session);

}  // namespace codelark::app
