#pragma once
// Something that can tell, before a search reads a node's texts, which nodes can possibly be
// hits: the search then tests only those, in the same order, and so finds the same node.

#include <cstdint>
#include <optional>
#include <vector>

#include "search/find_options.h"

namespace codelark::search {

class CandidateSource {
public:
    virtual ~CandidateSource() = default;
    /// Record ids (ascending) of the nodes that may be hits for these options; the root item,
    /// which has no record, is always tested. nullopt: every node may be.
    virtual std::optional<std::vector<std::int64_t>> candidates(const FindOptions& options) = 0;
};

}  // namespace codelark::search
