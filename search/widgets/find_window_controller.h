#pragma once
// The two ways to the find window: the non-modal window of "查找..." and find next, which
// searches at once or, with nothing to search for, opens the window as a modal dialog.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "library/settings_file.h"
#include "library/user_interface.h"
#include "search/find_options.h"

namespace codelark::search {

class FindDialog;

/// Lives as a child of the main window; when it goes, an open window is closed (and writes its
/// options) first.
class FindWindowController final : public QObject {
public:
    /// `runSearch` runs one search with the current options; the window is owned by `mainWindow`.
    FindWindowController(QWidget* mainWindow, FindOptions& options, SettingsFile& settings,
                         UserInterface& ui, std::function<void()> runSearch);
    ~FindWindowController() override;

    /// Opens the window without blocking the main window; when it is open already, brings it to
    /// the front.
    void openFindDialog();
    /// Searches at once when there is a search text; otherwise opens the window as a modal
    /// dialog (or brings the open one to the front).
    void findNext();
    /// Closes the window if it is open; it writes its options on the way.
    void closeFindDialog();

    /// The open window, or null.
    FindDialog* dialog() const;

private:
    FindDialog* makeDialog();
    bool raiseOpenDialog();

    QPointer<QWidget> mainWindow_;
    FindOptions& options_;
    SettingsFile& settings_;
    UserInterface& ui_;
    std::function<void()> runSearch_;
    QPointer<FindDialog> dialog_;
};

}  // namespace codelark::search
