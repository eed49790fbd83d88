#pragma once
// The folder commands' pieces (sync, import) out of the commands' own.

#include "app/commands/command_parts.h"
#include "sync/folder_commands.h"

namespace codelark::app {

/// The sync and the import over `parts`; the text view's edit is written back into its node as a
/// selection change would write it.
sync::FolderCommandParts folderCommandParts(CommandParts& parts);

}  // namespace codelark::app
