// Writes realistic Easy Language source of a given size, for timing `codelark-cli render`:
//   render_source_generator MEGABYTES [SEED] > source.e.txt   (GB18030, CR LF)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/realistic_source.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: render_source_generator MEGABYTES [SEED]\n", stderr);
        return 2;
    }
    const double megabytes = std::atof(argv[1]);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7;
    const std::string source = codelark::testing::RealisticSource(seed).make(
        static_cast<std::size_t>(megabytes * 1024 * 1024));
    return std::fwrite(source.data(), 1, source.size(), stdout) == source.size() ? 0 : 1;
}
