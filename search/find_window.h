#pragma once
// The find window as the commands reach it, and "find next", which searches at once when there
// is something to search for and otherwise opens the window as a dialog.

#include "regex/regex_matcher.h"
#include "search/candidate_source.h"
#include "search/find_options.h"

namespace codelark {
struct CommandContext;
}

namespace codelark::search {

class FindWindow {
public:
    virtual ~FindWindow() = default;

    /// Opens the window without blocking the main window, or brings the open one to the front.
    virtual void openFindDialog() = 0;
    /// Opens the window as a modal dialog and returns once it is closed; when the window is open
    /// already, brings that one to the front instead.
    virtual void openFindDialogModal() = 0;
};

/// Runs findAndShow() when the search text is not empty, whether or not the window is open;
/// otherwise opens the window as a dialog.
void findNext(CommandContext& ws, const FindOptions& options, regex::RegexMatcher& matcher,
              FindWindow& window, CandidateSource* candidates = nullptr);

}  // namespace codelark::search
