#pragma once
// Node identifiers: one per record, fixed for the node's whole life and kept when a library
// travels through a folder and back, so that a rename or a move is still the same node.
//
// An identifier is 20 lowercase hex digits: 12 of the creation time in milliseconds and 8
// random ones. Two machines that add nodes independently almost never meet, and a node made
// later sorts after one made earlier, which lets the older of two equally named nodes keep its
// plain file name.

#include <string>
#include <string_view>

namespace codelark {

inline constexpr std::size_t kNodeIdLength = 20;

/// A new identifier, different from every one made before by this process.
std::string newNodeId();

/// Whether `id` has the form of an identifier.
bool isNodeId(std::string_view id);

}  // namespace codelark
