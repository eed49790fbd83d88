// What the folder form needs from a POSIX system beyond the standard library: looking at files
// without following links, reading only regular files, creating temporary files exclusively.
// Built everywhere but on Windows, which has platform_windows.cpp.
#include "sync/file_stat.h"
#include "sync/folder_files.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace codelark::sync {

namespace {

// Seconds times 10^9 plus nanoseconds; an int64 holds that for about 292 years either side of the
// epoch.
std::int64_t nanoseconds(const struct ::timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// info comes from lstat or fstatat without following links, so a link is reported as a link. For
// anything neither regular nor a directory, only the kind flags are set, leaving size, inode and
// times at their defaults; a directory's size is 0.
FileStat fromInfo(const struct ::stat& info) {
    FileStat stat;
    stat.exists = true;
    stat.regular = S_ISREG(info.st_mode);
    stat.directory = S_ISDIR(info.st_mode);
    stat.link = S_ISLNK(info.st_mode);
    if (!stat.regular && !stat.directory) {
        return stat;
    }
    stat.size = stat.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    stat.inode = static_cast<std::uint64_t>(info.st_ino);
#if defined(__APPLE__)
    stat.time = nanoseconds(info.st_mtimespec);
    stat.changeTime = nanoseconds(info.st_ctimespec);
#else
    stat.time = nanoseconds(info.st_mtim);
    stat.changeTime = nanoseconds(info.st_ctim);
#endif
    return stat;
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Directory;
    }
    return S_ISLNK(mode) ? FileKind::Link : FileKind::Other;
}

// The system's reason, in the user's language where it is one a user can act on.
std::string reasonOf(int error) {
    switch (error) {
        case ENOSPC:
#if defined(EDQUOT)
        case EDQUOT:
#endif
            return "磁盘已满";
        case EACCES:
        case EPERM:
            return "没有权限";
        case EROFS:
            return "文件系统是只读的";
        case EISDIR:
            return "这是一个目录";
        case ELOOP:
            return "这是一个链接";
        case ENOENT:
            return "文件或目录不存在";
        default:
            break;
    }
    return std::string("系统错误：") + std::strerror(error);
}

// write may take fewer bytes than asked, so the rest is written again; an interrupted call is
// retried, and any other failure leaves errno for stageFile to read.
bool writeAll(int handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string freshSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    char digits[17] = {};
    // Exactly 16 hex digits plus the terminator fill the 17-byte buffer; the generator is seeded
    // once per process.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    return digits;
}

}  // namespace

FileStat statFile(const std::filesystem::path& file) {
    struct ::stat info {};
    // A path that cannot be looked at gives a default FileStat, whose exists is false.
    if (::lstat(file.c_str(), &info) != 0) {
        return {};
    }
    return fromInfo(info);
}

std::vector<FileStat> statFilesIn(const std::filesystem::path& directory,
                                  const std::vector<std::string_view>& names) {
    std::vector<FileStat> stats(names.size());
    // One handle on the directory, with each name looked up relative to it and links not followed.
    // stats[i] always answers names[i], and a name that is not there keeps a default FileStat.
    const int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        std::string name;
        for (std::size_t i = 0; i < names.size(); ++i) {
            name.assign(names[i]);
            struct ::stat info {};
            if (::fstatat(handle, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
                stats[i] = fromInfo(info);
            }
        }
        ::close(handle);
        return stats;
    }
    // Used only when the directory cannot be opened: each name is joined to the path and looked at
    // by itself.
    for (std::size_t i = 0; i < names.size(); ++i) {
        stats[i] = statFile(directory /
                            std::filesystem::path(std::u8string(names[i].begin(), names[i].end())));
    }
    return stats;
}

FileKind fileKindOf(const std::filesystem::path& path) {
    struct ::stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // ENOTDIR means a part of the path is not a directory, which counts as missing rather than
        // unreadable.
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreadable;
    }
    return kindOf(info.st_mode);
}

FileRead readRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes) {
    FileRead read;
    // Only a regular file is opened: a device may do something on opening. The open itself
    // neither follows a link nor waits for a writer, should the path change meanwhile.
    read.kind = fileKindOf(file);
    if (read.kind != FileKind::Regular) {
        read.reason = refusalOf(file, read.kind);
        return read;
    }
    const int handle =
        ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        const int error = errno;
        // The path is looked at again, since it may have become a link or something else after the
        // first check; only a regular file that still cannot be opened is reported as unreadable,
        // with the system's reason.
        read.kind = fileKindOf(file);
        if (read.kind == FileKind::Regular) {
            read.kind = FileKind::Unreadable;
        }
        read.reason = read.kind == FileKind::Unreadable
                          ? "无法读取 " + shownPath(file) + "：" + reasonOf(error)
                          : refusalOf(file, read.kind);
        return read;
    }
    struct ::stat info {};
    // fstat looks at the file actually opened, so a change of the path between the first check and
    // the open is caught here.
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.kind = S_ISREG(info.st_mode) ? FileKind::Unreadable : kindOf(info.st_mode);
        read.reason = refusalOf(file, read.kind);
        ::close(handle);
        return read;
    }
    read.kind = FileKind::Regular;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The size is checked before any memory is taken: 5000 bytes against a maximum of 4096 is
    // refused, with both numbers in the message.
    if (size > maxBytes) {
        read.reason = shownPath(file) + " 太大（" + std::to_string(size) + " 字节，最多 " +
                      std::to_string(maxBytes) + " 字节）";
        ::close(handle);
        return read;
    }
    // Never more than the size it had: a file that grows meanwhile is read as it was.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(handle, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            read.reason = "无法读取 " + shownPath(file) + "：" + reasonOf(errno);
            ::close(handle);
            return read;
        }
        if (got == 0) {
            break;  // it shrank meanwhile
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    ::close(handle);
    read.bytes = std::move(bytes);
    return read;
}

bool stageFile(const std::filesystem::path& target, std::string_view bytes, StagedFile& staged,
               std::string& reason) {
    staged.target = target;
    const std::filesystem::path directory = target.parent_path();
    // A new file needs no rename: created where nothing is, it replaces nothing.
    for (int attempt = -1; attempt < 16; ++attempt) {
        // The first attempt creates the target itself and succeeds only where nothing exists. When
        // something does, up to 16 fresh names are tried in the same directory, so the later
        // rename stays within one file system.
        staged.inPlace = attempt < 0;
        staged.temporary =
            staged.inPlace ? target : directory / (".codelark-" + freshSuffix() + ".tmp");
        const int handle = ::open(staged.temporary.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (handle < 0) {
            if (errno == EEXIST) {
                continue;  // never a name that is there already, whatever it is
            }
            reason = "无法写入 " + shownPath(target) + "：" + reasonOf(errno);
            return false;
        }
        const bool written = writeAll(handle, bytes);
        // errno is saved before close, which may change it.
        const int writeError = errno;
        const bool closed = ::close(handle) == 0;
        // On either failure the half-written file is removed, whether a temporary or a target this
        // call created; when only close failed, the error reported is close's.
        if (!written || !closed) {
            reason =
                "无法写入 " + shownPath(target) + "：" + reasonOf(written ? errno : writeError);
            ::unlink(staged.temporary.c_str());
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
    // rename replaces the target in one step, so a reader sees the old file or the new one; on
    // failure the temporary is removed and the target stays as it was.
    if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
        reason = "无法写入 " + shownPath(staged.target) + "：" + reasonOf(errno);
        ::unlink(staged.temporary.c_str());
        return false;
    }
    return true;
}

// For an in-place stage the temporary is the target, so this removes the file that stageFile
// created.
void discardStagedFile(const StagedFile& staged) {
    ::unlink(staged.temporary.c_str());
}

}  // namespace codelark::sync

#endif
