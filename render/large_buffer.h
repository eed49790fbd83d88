#pragma once
// Room for the page and its largest fragments, which reach hundreds of megabytes for big
// sources and are written once per render.

#include <cstddef>
#include <string>

namespace codelark {

/// Reserves room for `bytes` bytes in `buffer`. Where the system allows it, room of many
/// megabytes is backed by huge pages: with 4 KiB pages, faulting the fresh memory in costs more
/// than rendering into it.
void reserveLarge(std::string& buffer, std::size_t bytes);

}  // namespace codelark
