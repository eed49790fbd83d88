#pragma once
// Three of the four commands of "&Q.扩展" / "&S.数据库": putting the start-up copy back and the
// two explanations of the backup (the fourth, opening the program's directory, is the window's).

#include <filesystem>

#include "display/command_context.h"
#include "library/startup_backup.h"
#include "library/user_interface.h"

namespace codelark {

/// Asks, then closes the store, copies the start-up copies back and reopens the library, with
/// the failure or success message. Nothing typed into the text view reaches the restored store:
/// afterwards no node is shown until the user selects one.
void restoreBackup(CommandContext& ws, const std::filesystem::path& storePath);
/// The same without the question, for the start that found the store damaged or missing.
void restoreStartupCopy(CommandContext& ws, const std::filesystem::path& storePath,
                        const RestoreOptions& options = {});
/// The four paragraphs about the automatic restore.
void explainRestore(MessageBoxes& ui);
/// The three paragraphs about backing up by hand.
void explainManualBackup(MessageBoxes& ui);

}  // namespace codelark
