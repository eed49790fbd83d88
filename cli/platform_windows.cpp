// What codelark-cli needs from Windows: process ids, the computer's and the program's names, for
// the lock file that it shares with the program. Built there in place of platform_posix.cpp.
#include "cli/program_lock.h"

#if defined(_WIN32)
#include <windows.h>

#include <charconv>
#include <string>

namespace codelark::cli {

namespace {

// Converts UTF-16 to UTF-8 in two calls. The first, with no buffer, returns the byte count needed.
// The second fills a string of that size. An empty input or a failed count gives an empty string.
std::string narrow(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                            size, nullptr, nullptr);
    }
    return out;
}

std::string hostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // length is both input and output: the buffer size going in, and the name's length without its
    // terminator on success.
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &length) ? narrow(std::wstring(name, length)) : std::string();
}

std::string executableName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string full = length > 0 ? narrow(std::wstring(path, length)) : "codelark-cli.exe";
    // Keeps the part after the last slash or backslash; when there is none, npos + 1 wraps to 0
    // and the whole string is kept.
    return full.substr(full.find_last_of("\\/") + 1);
}

}  // namespace

std::string ownLockText() {
    return std::to_string(GetCurrentProcessId()) + "\n" + executableName() + "\n" + hostName() +
           "\n";
}

std::FILE* createExclusiveFile(const std::filesystem::path& file) {
    return _wfopen(file.c_str(), L"wx");
}

// Reads the three newline-ended lines ownLockText writes: process id, program name and host. Text
// that does not parse, or that names another computer, counts as a running holder, so the lock is
// not taken over.
bool lockHolderRunning(const std::string& lockText) {
    const std::size_t firstEnd = lockText.find('\n');
    const std::size_t secondEnd =
        firstEnd == std::string::npos ? std::string::npos : lockText.find('\n', firstEnd + 1);
    const std::size_t thirdEnd =
        secondEnd == std::string::npos ? std::string::npos : lockText.find('\n', secondEnd + 1);
    if (thirdEnd == std::string::npos ||
        lockText.substr(secondEnd + 1, thirdEnd - secondEnd - 1) != hostName()) {
        return true;  // not a lock we can read, or another computer's: better refuse
    }
    unsigned long pid = 0;
    const auto [end, error] = std::from_chars(lockText.data(), lockText.data() + firstEnd, pid);
    // from_chars must consume the whole first line, so "12x" or an empty id is rejected, and so is
    // 0.
    if (error != std::errc() || end != lockText.data() + firstEnd || pid == 0) {
        return true;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        // ERROR_INVALID_PARAMETER means no process has that id, so the holder is gone. Any other
        // failure, such as denied access, counts as still running.
        return GetLastError() != ERROR_INVALID_PARAMETER;  // gone, or not ours to ask
    }
    DWORD code = 0;
    // Only a process whose exit code is still STILL_ACTIVE counts as running; one that has exited
    // reports its real code.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

}  // namespace codelark::cli
#endif
