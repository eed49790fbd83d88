// What the folder form needs from Windows beyond the standard library: looking at files without
// following junctions or other reparse points, reading only regular files, creating temporary
// files exclusively. Built there in place of platform_posix.cpp.
#include "sync/file_stat.h"
#include "sync/folder_files.h"

#if defined(_WIN32)
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

namespace codelark::sync {

namespace {

// FILETIME counts 100-nanosecond ticks in two 32-bit halves; joined and multiplied by 100, they
// give nanoseconds, the unit the POSIX code uses.
std::int64_t fileTime(const FILETIME& time) {
    return ((static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 100;
}

FileKind kindOfAttributes(DWORD attributes) {
    // The reparse flag is checked first, so a directory junction counts as a link and is never
    // entered as a directory.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return FileKind::Link;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileKind::Directory;
    }
    // Anything that is neither a reparse point, a directory nor a device counts as regular.
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? FileKind::Other : FileKind::Regular;
}

std::string reasonOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "磁盘已满";
        case ERROR_ACCESS_DENIED:
            return "没有权限";
        case ERROR_WRITE_PROTECT:
            return "磁盘写保护";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "文件或目录不存在";
        default:
            break;
    }
    // Codes not named above are shown by their number.
    return "系统错误 " + std::to_string(error);
}

std::wstring freshSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    wchar_t digits[17] = {};
    const unsigned long long value = generator();
    // Most significant nibble first, so a value of 255 gives "00000000000000ff".
    for (int i = 0; i < 16; ++i) {
        digits[i] = L"0123456789abcdef"[(value >> (60 - 4 * i)) & 0xF];
    }
    return digits;
}

}  // namespace

FileStat statFile(const std::filesystem::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A path that cannot be looked at gives a default FileStat; inode and changeTime are never set
    // here and stay at their defaults.
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
        return {};
    }
    FileStat stat;
    stat.exists = true;
    const FileKind kind = kindOfAttributes(data.dwFileAttributes);
    stat.link = kind == FileKind::Link;
    stat.regular = kind == FileKind::Regular;
    stat.directory = kind == FileKind::Directory;
    if (!stat.regular && !stat.directory) {
        return stat;
    }
    // The size is joined from its two 32-bit halves; a directory's size is 0.
    stat.size = stat.regular
                    ? (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
                    : 0;
    stat.time = fileTime(data.ftLastWriteTime);
    return stat;
}

std::vector<FileStat> statFilesIn(const std::filesystem::path& directory,
                                  const std::vector<std::string_view>& names) {
    std::vector<FileStat> stats(names.size());
    // Each name is looked up by its full path; there is no directory handle as in the POSIX build.
    for (std::size_t i = 0; i < names.size(); ++i) {
        stats[i] = statFile(directory /
                            std::filesystem::path(std::u8string(names[i].begin(), names[i].end())));
    }
    return stats;
}

FileKind fileKindOf(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only a missing file or path counts as missing; any other failure, such as denied access,
        // counts as unreadable.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? FileKind::Missing
                   : FileKind::Unreadable;
    }
    return kindOfAttributes(attributes);
}

FileRead readRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes) {
    FileRead read;
    read.kind = fileKindOf(file);
    if (read.kind != FileKind::Regular) {
        read.reason = refusalOf(file, read.kind);
        return read;
    }
    // The reparse point itself, should one have been put there meanwhile, never its target.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A file that cannot be opened after passing the first check is reported as unreadable,
        // with the system's reason.
        read.kind = FileKind::Unreadable;
        read.reason = "无法读取 " + shownPath(file) + "：" + reasonOf(GetLastError());
        return read;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The handle is checked again. GetFileType rules out pipes and character devices, and the
    // attributes read through the handle catch a file that changed after the first check; any
    // failure is refused as Other.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        kindOfAttributes(info.dwFileAttributes) != FileKind::Regular) {
        read.kind = FileKind::Other;
        read.reason = refusalOf(file, read.kind);
        CloseHandle(handle);
        return read;
    }
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) {
        read.reason = shownPath(file) + " 太大（" + std::to_string(size) + " 字节，最多 " +
                      std::to_string(maxBytes) + " 字节）";
        CloseHandle(handle);
        return read;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        // ReadFile takes a DWORD count, so reads go in pieces of at most 1 GiB: a 3 GiB file takes
        // three reads.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        if (!ReadFile(handle, bytes.data() + done, want, &got, nullptr)) {
            read.reason = "无法读取 " + shownPath(file) + "：" + reasonOf(GetLastError());
            CloseHandle(handle);
            return read;
        }
        // Zero bytes means the end came early: the file shrank meanwhile and is kept at what was
        // read.
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.resize(done);
    CloseHandle(handle);
    read.bytes = std::move(bytes);
    return read;
}

bool stageFile(const std::filesystem::path& target, std::string_view bytes, StagedFile& staged,
               std::string& reason) {
    staged.target = target;
    const std::filesystem::path directory = target.parent_path();
    // A new file needs no rename: created where nothing is, it replaces nothing.
    for (int attempt = -1; attempt < 16; ++attempt) {
        // As in the POSIX build, the first attempt creates the target itself and works only where
        // nothing exists; then up to 16 fresh names are tried beside it.
        staged.inPlace = attempt < 0;
        staged.temporary =
            staged.inPlace ? target : directory / (L".codelark-" + freshSuffix() + L".tmp");
        // CREATE_NEW: never a name that is there already, whatever it is.
        HANDLE handle = CreateFileW(staged.temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            reason = "无法写入 " + shownPath(target) + "：" + reasonOf(error);
            return false;
        }
        bool written = true;
        DWORD error = 0;
        while (written && !bytes.empty()) {
            DWORD put = 0;
            // Writes go in pieces of at most 1 GiB, since WriteFile takes a DWORD count; bytes
            // written before a failure are still dropped from what is left.
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
            written = WriteFile(handle, bytes.data(), want, &put, nullptr) != 0;
            if (!written) {
                error = GetLastError();
            }
            bytes.remove_prefix(put);
        }
        // A failed close counts only after a good write, so the first error is the one reported.
        if (!CloseHandle(handle) && written) {
            written = false;
            error = GetLastError();
        }
        if (!written) {
            reason = "无法写入 " + shownPath(target) + "：" + reasonOf(error);
            // The half-written file is removed, whether a temporary or a target this call created.
            DeleteFileW(staged.temporary.c_str());
            return false;
        }
        return true;
    }
    reason = "无法写入 " + shownPath(target) + "：找不到可用的临时文件名";
    return false;
}

bool placeStagedFile(const StagedFile& staged, std::string& reason) {
    if (staged.inPlace) {
        return true;
    }
    // A reparse point at the target is replaced as a name, not followed.
    if (!MoveFileExW(staged.temporary.c_str(), staged.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // On failure the temporary is removed and the target stays as it was.
        reason = "无法写入 " + shownPath(staged.target) + "：" + reasonOf(GetLastError());
        DeleteFileW(staged.temporary.c_str());
        return false;
    }
    return true;
}

void discardStagedFile(const StagedFile& staged) {
    // For an in-place stage the temporary is the target, so this deletes the file that stageFile
    // created.
    DeleteFileW(staged.temporary.c_str());
}

}  // namespace codelark::sync

#endif
