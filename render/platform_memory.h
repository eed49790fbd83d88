#pragma once
// What the page buffer asks of the operating system's memory manager.

#include <cstddef>

namespace codelark {

/// Asks for huge pages over the whole pages inside [`start`, `start` + `length`). Only advice:
/// where the system has no such thing, or refuses, nothing changes.
void adviseHugePagesFor(char* start, std::size_t length);

}  // namespace codelark
