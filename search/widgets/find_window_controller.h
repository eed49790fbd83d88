#pragma once
// The find window on the main window: non-modal for "查找...", modal when find next has nothing
// to search for.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "library/message_boxes.h"
#include "library/settings_file.h"
#include "search/find_options.h"
#include "search/find_window.h"

namespace codelark::search {

class FindDialog;

/// Lives as a child of the main window; when it goes, an open window is closed (and writes its
/// options) first.
class FindWindowController final : public QObject, public FindWindow {
public:
    /// `runSearch` runs one search with the current options; the window is owned by `mainWindow`.
    FindWindowController(QWidget* mainWindow, FindOptions& options, SettingsFile& settings,
                         MessageBoxes& ui, std::function<void()> runSearch);
    ~FindWindowController() override;

    void openFindDialog() override;
    void openFindDialogModal() override;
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
    MessageBoxes& ui_;
    std::function<void()> runSearch_;
    QPointer<FindDialog> dialog_;
};

}  // namespace codelark::search
