#pragma once
// Reading and writing the files of a shared folder, which usually comes from someone else's
// repository and is therefore untrusted: nothing is read or written through a link (a symbolic
// link, or a junction or other reparse point on Windows), nothing but a regular file is opened
// for reading (a FIFO would block, a device never end), every read is bounded by the size the
// file had, and a file is replaced through a temporary file of a fresh name, created
// exclusively beside it and renamed over it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace codelark::sync {

/// What a path is, looked at without following a link.
enum class FileKind { Missing, Regular, Directory, Link, Other, Unreadable };

FileKind fileKindOf(const std::filesystem::path& path);

/// The most bytes a text file of the folder may hold.
inline constexpr std::uint64_t kMaxFolderFileBytes = std::uint64_t{256} << 20;

struct FileRead {
    std::optional<std::string> bytes;   // nullopt on failure
    FileKind kind = FileKind::Missing;  // what the path was, when it was not a regular file
    std::string reason;                 // UTF-8, Chinese: why it could not be read
};

/// The bytes of a regular file, at most `maxBytes` (a larger file is refused).
FileRead readRegularFile(const std::filesystem::path& file,
                         std::uint64_t maxBytes = kMaxFolderFileBytes);

/// A file written beside its target and not yet put in place, or a new file written at a name
/// where nothing was (`temporary` is then the target itself).
struct StagedFile {
    std::filesystem::path temporary;
    std::filesystem::path target;
    bool inPlace = false;
};

/// Writes `bytes` into a new temporary file beside `target` (a dot-name of its own, created
/// exclusively, never through a link), or straight into `target` when nothing at all is there
/// (created exclusively too, so a link planted there meanwhile is never followed). False with
/// `reason` (UTF-8, Chinese) when it cannot be written; nothing is left then.
bool stageFile(const std::filesystem::path& target, std::string_view bytes, StagedFile& staged,
               std::string& reason);
/// Renames a staged file over its target (a link there is replaced, not followed). False with
/// `reason` on failure; the temporary file is removed then.
bool placeStagedFile(const StagedFile& staged, std::string& reason);
/// Removes a staged file that is not to be put in place.
void discardStagedFile(const StagedFile& staged);

/// Stages and places in one go.
bool replaceFolderFile(const std::filesystem::path& target, std::string_view bytes,
                       std::string& reason);

/// A path as UTF-8, for messages.
std::string shownPath(const std::filesystem::path& path);

/// "<path> 是符号链接..." and the like: why a path that should be a regular file is refused.
std::string refusalOf(const std::filesystem::path& path, FileKind kind);

}  // namespace codelark::sync
