/*
 * Gives paths as UTF-8 for messages, words why a path that should be a regular file is refused
 * according to what it turned out to be, and replaces a file in one call by staging it beside its
 * target and renaming it over.
 */
#include "sync/folder_files.h"

namespace codelark::sync {

std::string shownPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string refusalOf(const std::filesystem::path& path, FileKind kind) {
    const std::string shown = shownPath(path);
    switch (kind) {
        case FileKind::Link:
            return shown + " 是一个链接：同步文件夹中的文件和目录不能是链接，请换成普通文件或目录";
        case FileKind::Directory:
            return shown + " 是一个目录，这里应当是普通文件";
        case FileKind::Other:
            return shown + " 不是普通文件（可能是管道或设备），不能读取";
        case FileKind::Missing:
            return shown + " 不存在";
        case FileKind::Regular:
        case FileKind::Unreadable:
            break;
    }
    // Regular and Unreadable have no wording of their own and fall through to the general "cannot
    // read" message.
    return "无法读取 " + shown;
}

bool replaceFolderFile(const std::filesystem::path& target, std::string_view bytes,
                       std::string& reason) {
    StagedFile staged;
    // The && makes placing happen only after staging succeeded; when staging fails,
    // placeStagedFile is never called.
    return stageFile(target, bytes, staged, reason) && placeStagedFile(staged, reason);
}

}  // namespace codelark::sync
