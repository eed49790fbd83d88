// Runs random commands on a library until it is killed, reporting each one over file
// descriptor 3: 'P' with the tree it is about to commit, then 'C' once the commit is done.
// Usage: library_crash_child DIR SEED
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/library/library_test_support.h"

namespace {

void report(char kind, const std::string& payload = {}) {
    std::string frame(1, kind);
    const auto size = static_cast<std::uint32_t>(payload.size());
    frame.append(reinterpret_cast<const char*>(&size), sizeof size);
    frame += payload;
    const char* data = frame.data();
    std::size_t left = frame.size();
    while (left > 0) {
        const ssize_t written = ::write(3, data, left);
        if (written <= 0) {
            std::_Exit(3);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    codelark::testing::Library lib;
    if (!lib.library.openOrCreateAtStart(std::filesystem::path(argv[1]) / "Codelark.edb").open) {
        return 1;
    }
    codelark::testing::RandomEditor editor(
        lib.library, static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)), 60);
    for (;;) {
        editor.step([&] { report('P', codelark::testing::dumpTree(lib.library)); });
        report('C');
    }
}
