#pragma once
// A directory shown read-only at another place, as a write-protected medium or a read-only
// share shows it: a bind mount remounted read-only. Needs the superuser (CI runs as root); where
// it cannot be made, ok() is false and the test skips.

#include <sys/mount.h>

#include <filesystem>
#include <system_error>

namespace codelark::testing {

class ReadOnlyMount final {
public:
    ReadOnlyMount(const std::filesystem::path& source, const std::filesystem::path& target)
        : target_(target) {
        std::error_code ec;
        std::filesystem::create_directories(target, ec);
        mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
        ok_ = mounted_ && ::mount(nullptr, target.c_str(), nullptr,
                                  MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyMount() { unmount(); }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return target_; }
    void unmount() {
        if (mounted_) {
            ::umount2(target_.c_str(), MNT_DETACH);
            mounted_ = false;
        }
    }

private:
    std::filesystem::path target_;
    bool mounted_ = false;
    bool ok_ = false;
};

}  // namespace codelark::testing
