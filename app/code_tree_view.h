#pragma once
// The tree view "树型框": mirrors the TreeModel's selection and expansion, reports the user's
// selection and expansion back to it, and turns keys, the right-button release and double clicks
// into commands. A key that runs a command is consumed; the others go to the view's own key
// handling. While a label is edited, a command key with a modifier ends the edit, keeping the
// name typed so far, and then runs its command.

#include <QTreeView>

#include "app/commands/command_id.h"
#include "library/tree_model.h"

namespace codelark::app {

class TreeItemModel;

/// Virtual-key code of a key event: digits of the main keyboard as '0'..'9' (keypad digits get
/// their own codes), letters as 'A'..'Z', and the other keys the commands use; 0 for the rest.
int virtualKeyOf(const QKeyEvent& event);

class CodeTreeView final : public QTreeView {
    Q_OBJECT

public:
    CodeTreeView(TreeModel& tree, TreeItemModel& model, QWidget* parent = nullptr);
    ~CodeTreeView() override;

    void setLabelEditingEnabled(bool enabled);
    void startLabelEdit(int itemIndex);

signals:
    /// A key bound in the tree view was pressed.
    void commandRequested(codelark::app::CommandId command);
    /// The right mouse button was released over the view.
    void menuRequested(const QPoint& globalPos);
    /// An item was double-clicked.
    void itemDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Mirror;

    void viewSelectionChanged();
    void viewExpansionChanged(const QModelIndex& index, bool expanded);
    void showModelSelection();
    void showModelExpansion();

    TreeModel& tree_;
    TreeItemModel& model_;
    std::unique_ptr<Mirror> mirror_;
    int syncing_ = 0;  // the view is being changed to match the model
};

}  // namespace codelark::app
