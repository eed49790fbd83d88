#pragma once
// The quick-find box: Ctrl+P anywhere in the main window opens it over the top of the tree. Each
// change of its text lists the matching nodes at once; Up and Down move through the list, Enter
// selects the node in the tree (as a click would), for a hit in the code also the hit's line in
// the text view, and closes the box, Esc closes it and leaves
// the selection as it was; so does moving the focus elsewhere in the program, say by a click in
// the text view, where the focus then stays. The box follows the window's size while open. A switch
// limits the search to the selected folder's subtree. A line under the list tells how many nodes
// are listed, whether more follow (listed when the list is scrolled to its end), and that the index
// is being built, while searches still scan the texts.

#include <QFrame>
#include <functional>

#include "app/commands/command_declaration.h"
#include "app/quick_find_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace codelark::app {

class ImageList;

/// What the box asks of the run beyond the rows' sources.
struct QuickFindHooks {
    /// Takes a finished background build of the search index over; true when it did.
    std::function<bool()> takeOverIndexBuild;
    /// Whether the run has closed: nothing is searched any more.
    std::function<bool()> isClosed;
    /// The one door into the commands; Enter on a row runs ChooseQuickFindHit.
    std::function<void(CommandId command, const CommandInput& input)> runCommand;
};

class QuickFindBox final : public QFrame {
    Q_OBJECT

public:
    /// `over`: the widget the box opens over (the tree view).
    QuickFindBox(QuickFindSources sources, QuickFindHooks hooks, const ImageList& images,
                 QWidget* over, QWidget* parent);

    void open();
    /// Looks for the end of a background build of the search index until it is taken over;
    /// called once the library is open and after each command, as a search may start a build.
    void watchIndexBuild();
    /// Closes the box; the focus goes back where it was.
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void showStatus();
    void choose();
    void moveCurrent(int rows);
    void place();
    void followFocus(QWidget* now);
    int subtreeRoot() const;

    QuickFindSources sources_;
    QuickFindHooks hooks_;
    QWidget* over_;
    QLineEdit* input_ = nullptr;
    QCheckBox* subtree_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* status_ = nullptr;
    QuickFindModel* model_ = nullptr;
    QTimer* buildPoll_ = nullptr;
    QWidget* focusBefore_ = nullptr;
};

}  // namespace codelark::app
