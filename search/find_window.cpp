/*
 * Serves "find next": an empty search text opens the window modally to ask for one, and any other
 * text is searched for at once.
 */
#include "search/find_window.h"

#include "search/run_search.h"

namespace codelark::search {

void findNext(CommandContext& ws, const FindOptions& options, regex::RegexMatcher& matcher,
              FindWindow& window, CandidateSource* candidates) {
    if (options.searchText.empty()) {
        window.openFindDialogModal();
        return;
    }
    findAndShow(ws, options, matcher, candidates);
}

}  // namespace codelark::search
