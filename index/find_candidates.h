#pragma once
// The find window's searches narrowed down by the search index: plain searches by their text,
// wildcard and regex searches by a text that every match of the expression contains. Searches of
// names alone, of texts shorter than three characters and of expressions without such a text
// are left to the scan.

#include "search/candidate_source.h"

namespace codelark::index {

class SearchIndex;

class IndexedCandidates final : public search::CandidateSource {
public:
    explicit IndexedCandidates(SearchIndex& index) : index_(index) {}
    std::optional<std::vector<std::int64_t>> candidates(const search::FindOptions& o) override;

private:
    /// The candidates for a text that every hit's searched text holds.
    std::optional<std::vector<std::int64_t>> forText(int target, std::string_view gbText);

    SearchIndex& index_;
};

}  // namespace codelark::index
