#pragma once
// The four commands of "&Q.扩展" / "&S.数据库": putting the start-up copy back, the two
// explanations of the backup, and opening the program's directory.

#include <filesystem>

#include "app/core/window_controls.h"
#include "library/workspace.h"

namespace codelark::app {

/// Asks, then closes the store, copies the start-up copies back and reopens the library, with
/// the failure or success message. Nothing typed into the text view reaches the restored store:
/// afterwards no node is shown until the user selects one.
void restoreBackup(Workspace& ws, const std::filesystem::path& storePath);
/// The same without the question, for the start that found the store damaged.
void restoreStartupCopy(Workspace& ws, const std::filesystem::path& storePath);
/// The four paragraphs about the automatic restore.
void explainRestore(UserInterface& ui);
/// The three paragraphs about backing up by hand.
void explainManualBackup(UserInterface& ui);
/// Opens the program's directory in the file browser.
void openProgramDirectory(WindowControls& window, const std::filesystem::path& directory);

}  // namespace codelark::app
