/*
 * Builds the folder commands' parts from a command's parts. The write-back callback writes the
 * shown node's edit inside a library command and returns the shown record, even when nothing was
 * written. It captures the context by reference, so the context must outlive the returned parts.
 */
#include "app/commands/folder_parts.h"

namespace codelark::app {

sync::FolderCommandParts folderCommandParts(CommandParts& parts) {
    CommandContext& context = parts.context;
    return {.library = context.library,
            .settings = parts.settings,
            .messages = context.ui,
            .progress = context.ui,
            .status = context.status,
            .storePath = parts.storePath,
            .writeBackShownNode = [&context] {
                display::NodeDisplay& shown = context.display;
                if (shown.shownRecord() > 0 && !shown.skipsNextWriteBack()) {
                    CodeLibrary::Command command(context.library);
                    shown.writeBack();
                }
                return shown.shownRecord();
            }};
}

}  // namespace codelark::app
