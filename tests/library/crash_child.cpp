// Runs random commands on a library until it is killed, reporting each one over file
// descriptor 3: 'P' with the tree it is about to commit, then 'C' once the commit is done.
// Usage: library_crash_child DIR SEED
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/kill_report.h"
#include "tests/support/library_test_support.h"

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
        editor.step(
            [&] { codelark::testing::report('P', codelark::testing::dumpTree(lib.library)); });
        codelark::testing::report('C');
    }
}
