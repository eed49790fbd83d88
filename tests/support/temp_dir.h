/*
 * Creates a directory with a random, unused name under the system temporary directory and deletes
 * it with all its contents when the object is destroyed. Copying is disabled, so only one object
 * removes the directory. Tests build paths inside it with operator/.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with its contents at the end.

#include <filesystem>
#include <random>
#include <string>

namespace codelark::testing {

class TempDir final {
public:
    TempDir() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name already exists, so a clash moves on to
        // another random number, up to 100 tries.
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = base / ("codelark-test-" + std::to_string(rd()));
            std::error_code ec;
            if (std::filesystem::create_directory(path_, ec)) {
                return;
            }
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace codelark::testing
