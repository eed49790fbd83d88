#pragma once
// Room for the page and its largest fragments, which reach hundreds of megabytes for big
// sources and are written once per render.

#include <cstddef>
#include <string>

namespace codelark {

/// Empties `buffer` and gives it room for `bytes` bytes. Room far beyond that is given back
/// first, so that a renderer that lives for the whole run does not keep a huge text's room.
/// Where the system allows it, room of many megabytes is backed by huge pages: with 4 KiB pages,
/// faulting the fresh memory in costs more than rendering into it.
void resetWithRoom(std::string& buffer, std::size_t bytes);

/// Makes sure `buffer` has room for `bytes` bytes in all, growing it at least twofold, with
/// large room backed as in resetWithRoom.
void ensureRoom(std::string& buffer, std::size_t bytes);

}  // namespace codelark
