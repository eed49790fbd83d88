#pragma once
// The clip list box on the "剪辑区" tab: mirrors a ClipArea in a QListWidget, hands the user's
// selection back to it, and turns the list's plain keys and right-button release into commands.

#include <QObject>
#include <functional>
#include <optional>

#include "clipboard/clip_area.h"
#include "clipboard/clip_list_commands.h"

class QItemSelection;
class QListWidget;
class QMenu;
class QKeyEvent;

namespace codelark::clipboard {

/// The command a key pressed in the clip list runs: 0 or C copy, Delete removes, Enter clears,
/// 1, 2, 3 select all, none, invert; each only without Shift, Ctrl or Alt, digits of the main
/// keyboard only.
std::optional<ClipListCommand> clipListCommandForKey(const QKeyEvent& event);

class ClipListAdapter final : public QObject, private ClipAreaListener {
public:
    using CommandHandler = std::function<void(ClipListCommand)>;

    /// `list` and `clips` must outlive the adapter; the list is switched to multiple selection.
    ClipListAdapter(QListWidget* list, ClipArea& clips, CommandHandler handler,
                    QObject* parent = nullptr);
    ~ClipListAdapter() override;
    ClipListAdapter(const ClipListAdapter&) = delete;
    ClipListAdapter& operator=(const ClipListAdapter&) = delete;

    /// The popup menu "&J.剪辑".
    QMenu* menu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void entriesAppended(int first, int count) override;
    void entriesRemoved(int first, int count) override;
    void selectionChanged() override;

    void buildMenu();
    void run(ClipListCommand command);
    void viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    QListWidget* list_;
    ClipArea& clips_;
    CommandHandler handler_;
    QMenu* menu_ = nullptr;
    bool syncing_ = false;  // the view is being changed from the model
};

}  // namespace codelark::clipboard
