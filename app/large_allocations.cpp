// Large blocks of the program's C++ heap are backed by huge pages where the system allows it.
//
// The code editor's component keeps a text in two blocks of its own (the characters and their
// styles), which it clears in full as it takes the text; a 50 MB node makes two of about 60 MB.
// With 4 KiB pages the system faults such fresh blocks in one small page at a time, which costs
// far more than everything else about showing the text (on a virtual machine, ten times more).
// The component allocates through the C++ heap, so the advice goes here, once for all, before
// a block is first written.
#include <cstdlib>
#include <new>

#include "render/platform_memory.h"

namespace {

constexpr std::size_t kHugeAdviceFrom = std::size_t{8} << 20;

}  // namespace

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            if (size >= kHugeAdviceFrom) {
                codelark::adviseHugePagesFor(static_cast<char*>(block), size);
            }
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
