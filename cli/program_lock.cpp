#include "cli/program_lock.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace codelark::cli {

namespace {

// Creates the file only when it is not there, as the program's lock does.
bool createExclusive(const std::filesystem::path& file, const std::string& text) {
    std::FILE* out = createExclusiveFile(file);
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

ProgramLock::ProgramLock(const std::filesystem::path& libraryDirectory)
    : file_(libraryDirectory / "Codelark.lock") {
    const std::string text = ownLockText();
    for (int attempt = 0; attempt < 2 && !acquired_; ++attempt) {
        if (createExclusive(file_, text)) {
            acquired_ = true;
            break;
        }
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec) && !ec) {
            // Nobody holds it, yet it could not be made: a read-only folder, or no permission.
            folderWritable_ = false;
            return;
        }
        std::ifstream in(file_, std::ios::binary);
        const std::string held((std::istreambuf_iterator<char>(in)), {});
        if (!in.is_open() || lockHolderRunning(held)) {
            return;
        }
        std::filesystem::remove(file_, ec);  // left by a process that is gone
    }
}

std::string ProgramLock::refusal() const {
    if (!folderWritable_) {
        const std::u8string folder = file_.parent_path().u8string();
        return "库所在的文件夹 " + std::string(folder.begin(), folder.end()) +
               " 不能写入（只读，或当前用户没有权限）；没有做任何修改";
    }
    return "Codelark 正在使用这个库（或另一个命令正在写入它）；请关闭后再试";
}

ProgramLock::~ProgramLock() {
    if (acquired_) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
}

}  // namespace codelark::cli
