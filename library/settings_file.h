#pragma once
// The settings file: an INI file of sections and "key=value" lines, read and written with the
// semantics of the Windows profile-string functions. Sections and keys match regardless of ASCII
// case; values are GB18030 bytes. Nothing is cached: every read goes to the file and every write
// is in the file when the call returns. A file of any size costs one pass up to the key and a
// small buffer (library/settings_scan.h). A write touches only what changed: nothing when the
// value is stored already, the line where it stands when its length stays, the end of the file
// for a new key there; otherwise the file is written anew beside itself and renamed over it.

#include <filesystem>
#include <string>
#include <string_view>

namespace codelark {

class SettingsFile final {
public:
    /// Longest value a read returns, in bytes (a 10240-byte buffer with its terminating zero).
    static constexpr std::size_t kMaxValueBytes = 10239;

    explicit SettingsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    /// The value, or `defaultValue` when the file, section or key is missing. Values longer than
    /// kMaxValueBytes come back cut (at a character boundary).
    std::string readSetting(std::string_view section, std::string_view key,
                            std::string_view defaultValue = {}) const;
    /// Creates the file, section or key as needed and replaces the value. False on failure.
    bool writeSetting(std::string_view section, std::string_view key, std::string_view value);

    // Value forms of the program's keys.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue = 0) const;
    /// True exactly when the stored value is "真".
    bool readTrue(std::string_view section, std::string_view key) const;
    /// False exactly when the stored value is "假".
    bool readNotFalse(std::string_view section, std::string_view key) const;
    bool writeInteger(std::string_view section, std::string_view key, std::int64_t value);
    bool writeBool(std::string_view section, std::string_view key, bool value);

private:
    std::filesystem::path path_;
};

}  // namespace codelark
