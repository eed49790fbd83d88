// Opening the library at start, creating it when needed, and moving a damaged store aside first.
#include <ctime>
#include <system_error>

#include "library/code_library.h"
#include "library/time_stamp.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// Turns the path into UTF-8 bytes and then, through text::fromUtf8, into the text that the
// warnings are built from.
std::string displayPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(std::string(utf8.begin(), utf8.end()));
}

// If the existence check itself fails, the file counts as present. This way moveAside never picks
// a name it cannot show to be free.
bool presentOrUnknown(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) || ec;  // when in doubt, treat it as there
}

// Renames the files that exist to "<name>.unreadable-<date-time>[-n]". Returns the new paths,
// empty for a file that was not there or could not be renamed.
std::vector<std::filesystem::path> moveAside(const std::vector<std::filesystem::path>& files) {
    // Tries the plain stamp first, then "-2", "-3" and so on, until a suffix is free for every
    // file. The record and memo files therefore keep matching new names.
    const std::string stamp = ".unreadable-" + timeStamp();
    std::string suffix = stamp;
    for (int n = 2; n < 1000; ++n) {
        bool free = true;
        for (const auto& file : files) {
            std::filesystem::path target = file;
            target += suffix;
            free = free && !presentOrUnknown(target);
        }
        if (free) {
            break;
        }
        suffix = stamp + "-" + std::to_string(n);
    }
    std::vector<std::filesystem::path> movedTo;
    for (const auto& file : files) {
        std::filesystem::path target = file;
        target += suffix;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            std::filesystem::rename(file, target, ec);
        }
        // Checked after the rename instead of through its error code, so the entry is empty both
        // when the file was not there and when the rename failed.
        movedTo.push_back(std::filesystem::exists(target, ec) ? target : std::filesystem::path());
    }
    return movedTo;
}

// In both cases the records can still be opened without the memos.
bool memoFileUnusable(StoreOpenError error) {
    return error == StoreOpenError::MemoMissing || error == StoreOpenError::MemoForeign;
}

}  // namespace

// Tries, in order: the read-only path, a normal open, a records-only open when the memo file is
// unusable, and a stop when the store is in use. Only then does it move a damaged store aside,
// create a new one and open it. Each failure clears the tree, so nothing from an earlier load
// stays shown.
LibraryStartResult CodeLibrary::openOrCreateAtStart(const std::filesystem::path& edbPath,
                                                    const LibraryStartOptions& options) {
    LibraryStartResult result;
    if (options.readOnly) {
        return openReadOnlyAtStart(edbPath);
    }
    if (openLibrary(edbPath, options.whenOpened)) {
        result.open = true;
        return result;
    }
    if (memoFileUnusable(store_.lastOpenError())) {
        return openWithoutMemosAtStart(edbPath, store_.lastOpenError());
    }
    // Creating a store here would replace one that another program holds, so it stops with a
    // warning.
    if (store_.lastOpenError() == StoreOpenError::InUse) {
        tree_.clear();
        result.warning = GB("数据库“") + displayPath(edbPath) +
                         GB("”正被另一个运行中的程序使用，本次没有打开它。请先关闭那个程序。");
        return result;
    }
    // A store that is there but is not readable as ours would be lost to a new empty one: keep
    // it under another name. A store that is merely locked or forbidden stays where it is.
    const std::filesystem::path edtPath = RecordStore::memoPathFor(edbPath);
    std::error_code ec;
    // A record file whose presence cannot be checked counts as there.
    const bool edbThere = std::filesystem::exists(edbPath, ec) || ec;
    // Damaged means a record file that exists but is not a store, or a memo file (or one that
    // cannot be checked) without its record file.
    const bool damaged = (edbThere && store_.lastOpenError() == StoreOpenError::NotAStore) ||
                         (!edbThere && presentOrUnknown(edtPath));
    std::string movedNote;
    if (damaged) {
        // Both files are moved under one suffix. movedTo[0] is the record file's new path, or
        // empty.
        const std::vector<std::filesystem::path> movedTo = moveAside({edbPath, edtPath});
        result.movedAsideEdb = movedTo[0];
        std::string names;
        for (const auto& target : movedTo) {
            if (!target.empty()) {
                names += (names.empty() ? "" : GB("”和“")) + displayPath(target);
            }
        }
        if (!names.empty()) {
            movedNote =
                GB("原有的数据库文件无法读取，已原样改名保存为“") + names + GB("”，没有被覆盖。");
        }
    }
    // If creation fails, the note about moved files is added after the failure warning.
    if (!createLibrary(edbPath)) {
        tree_.clear();
        result.warning = GB("数据库创建失败，请检查磁盘是否可用，或您是否有写出权限！");
        if (!movedNote.empty()) {
            result.warning += "\r\n\r\n" + movedNote;
        }
        return result;
    }
    result.open = openLibrary(edbPath);
    if (!result.open) {
        tree_.clear();
        result.warning = GB(
            "数据库已创建，但是打开失败，请检查数据库文件是否被占用或锁定，或您是否有读入权限！");
    }
    // When the open succeeded the warning is still empty, so the moved note and the news of a new
    // empty store become the whole warning.
    if (!movedNote.empty()) {
        if (result.open) {
            result.warning = movedNote + GB("程序已为您创建一个新的空数据库。");
        } else {
            result.warning += "\r\n\r\n" + movedNote;
        }
    }
    return result;
}

// Builds the warning in two parts: why the memo file is unusable, then how the records-only open
// went. No file is moved or changed.
LibraryStartResult CodeLibrary::openWithoutMemosAtStart(const std::filesystem::path& edbPath,
                                                        StoreOpenError why) {
    LibraryStartResult result;
    const std::string edt = displayPath(RecordStore::memoPathFor(edbPath));
    const std::string edb = displayPath(edbPath);
    result.warning =
        why == StoreOpenError::MemoMissing
            ? GB("找不到代码文件“") + edt + GB("”。")
            : GB("代码文件“") + edt + GB("”不属于数据库“") + edb + GB("”，它来自另一个代码库。");
    result.open = openRecordsOnly(edbPath);
    if (!result.open) {
        tree_.clear();
        result.warning += GB("数据库“") + edb + GB("”也无法打开。");
        return result;
    }
    result.warning += GB("数据库“") + edb +
                      GB("”中的节点已以只读方式打开，代码和备注暂时显示为空；没有移动或改动任何"
                         "文件。请把与它配套的“") +
                      displayPath(RecordStore::memoPathFor(edbPath).filename()) +
                      GB("”放回同一文件夹后重新启动程序。");
    return result;
}

// Even a successful open returns a warning, which names the folder that cannot be written. A
// failure caused by the memo file goes on to the records-only path.
LibraryStartResult CodeLibrary::openReadOnlyAtStart(const std::filesystem::path& edbPath) {
    LibraryStartResult result;
    result.open = openReadOnly(edbPath);
    if (!result.open && memoFileUnusable(store_.lastOpenError())) {
        return openWithoutMemosAtStart(edbPath, store_.lastOpenError());
    }
    const std::string folder = displayPath(edbPath.parent_path());
    if (result.open) {
        result.warning = GB("程序所在的文件夹“") + folder +
                         GB("”不可写，数据库已以只读方式打开：可以浏览、查找和复制代码，"
                            "但不能修改。");
    } else {
        tree_.clear();
        result.warning = GB("程序所在的文件夹“") + folder +
                         GB("”不可写，其中的数据库无法以只读方式打开，请检查数据库文件是否被占用"
                            "或锁定，或您是否有读入权限！");
    }
    return result;
}

}  // namespace codelark
