/*
 * A frame placed over the `over` widget holds an input line, a subtree switch, a list bound to
 * QuickFindModel and a status line. Each edit of the text or toggle of the switch reruns search(),
 * which asks the model for fresh hits and makes the first row current. Keys typed in the input
 * pass through eventFilter, so the arrow and page keys move the list's current row, Enter runs
 * choose() and Esc runs dismiss(). choose(), Esc and focus leaving the box all hide it, but only
 * Esc hands the focus back to the widget recorded in focusBefore_. A timer watches for the end of
 * a background index build while the box is visible or a build runs.
 */
#include "app/quick_find_box.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/quick_find_delegate.h"
#include "app/quick_find_model.h"
#include "dialogs/widgets/qt_text.h"
#include "text/gb_literal.h"

namespace codelark::app {

namespace {

// The box is at least this wide even over a narrower tree view, unless less room is left to the
// parent's right edge (see place()).
constexpr int kLeastWidth = 460;
// The height is capped here and also never reaches below the parent's bottom.
constexpr int kMostHeight = 360;
// How often the box looks whether a background build of the index has ended.
constexpr int kBuildPollMs = 500;

}  // namespace

// sources_ holds references, so the library and the search index must outlive the box; `parent`
// and `over` are dereferenced below and must not be null.
QuickFindBox::QuickFindBox(QuickFindSources sources, QuickFindHooks hooks, const ImageList& images,
                           QWidget* over, QWidget* parent)
    : QFrame(parent), sources_(sources), hooks_(std::move(hooks)), over_(over) {
    setObjectName(QStringLiteral("快速查找"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("快速查找内容"));
    input_->setPlaceholderText(dialogs::toQString(GB("名称、拼音首字母、代码或备注")));
    subtree_ = new QCheckBox(dialogs::toQString(GB("只在所选父夹内(&S)")), this);
    subtree_->setObjectName(QStringLiteral("只在所选父夹内"));
    subtree_->setFocusPolicy(Qt::NoFocus);
    model_ = new QuickFindModel(sources_, images, this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("快速查找列表"));
    list_->setModel(model_);
    list_->setItemDelegate(new QuickFindDelegate(list_));
    list_->setUniformItemSizes(true);
    // The list never takes the focus, so every key lands in input_ and goes through eventFilter.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("快速查找状态"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(input_);
    layout->addWidget(subtree_);
    layout->addWidget(list_);
    layout->addWidget(status_);

    connect(input_, &QLineEdit::textChanged, this, &QuickFindBox::search);
    connect(subtree_, &QCheckBox::toggled, this, &QuickFindBox::search);
    connect(list_, &QListView::activated, this, &QuickFindBox::choose);
    // A click on a row puts the focus back in the input, where the key handling lives.
    connect(list_, &QListView::clicked, this, [this] { input_->setFocus(); });
    // Rows are inserted when the view fetches more at the list's end; the count in the status line
    // then follows.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &QuickFindBox::showStatus);
    input_->installEventFilter(this);
    // Every focus change in the application is checked, and focus going outside the box closes it.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { followFocus(now); });
    // Resizes and moves of the parent and of `over` re-place the box while it is open.
    parent->installEventFilter(this);
    over_->installEventFilter(this);

    buildPoll_ = new QTimer(this);
    buildPoll_->setInterval(kBuildPollMs);
    // While the box is open, and while a build runs: a finished build is taken over (the index
    // then follows every write, and the next start finds it current) even when nobody searches,
    // and an idle program with its index in place is not woken at all.
    connect(buildPoll_, &QTimer::timeout, this, [this] {
        const bool tookOver = hooks_.takeOverIndexBuild();
        if (isVisible()) {
            if (tookOver) {
                search();
            }
            showStatus();
        } else if (sources_.searchIndex.state() != index::SearchIndex::State::Building) {
            buildPoll_->stop();
        }
    });
    // The box starts hidden; open() shows it.
    hide();
}

// open() records focusBefore_ only when the box was hidden, so a second open while visible keeps
// the widget from before the first one instead of the box's own input.
void QuickFindBox::open() {
    if (!isVisible()) {
        focusBefore_ = QApplication::focusWidget();
    }
    place();
    show();
    raise();
    buildPoll_->start();
    input_->setFocus();
    input_->selectAll();
    // The search runs after show(), since search() does nothing while the box is hidden.
    search();
}

// The timer starts only when it is idle and a build runs; it stops itself once the box is hidden
// and no build is running.
void QuickFindBox::watchIndexBuild() {
    if (!buildPoll_->isActive() &&
        sources_.searchIndex.state() == index::SearchIndex::State::Building) {
        buildPoll_->start();
    }
}

void QuickFindBox::dismiss() {
    hide();
    if (focusBefore_ != nullptr) {
        focusBefore_->setFocus();
    }
    focusBefore_ = nullptr;
}

void QuickFindBox::place() {
    // Example: `over` at (0, 30) in an 800x600 parent and 250 wide gives width min(max(250, 460),
    // 800) = 460 and height min(360, 570) = 360.
    const QPoint topLeft = over_->mapTo(parentWidget(), QPoint(0, 0));
    const int width =
        std::min(std::max(over_->width(), kLeastWidth), parentWidget()->width() - topLeft.x());
    const int height = std::min(kMostHeight, parentWidget()->height() - topLeft.y());
    setGeometry(topLeft.x(), topLeft.y(), width, height);
}

void QuickFindBox::followFocus(QWidget* now) {
    // No focus widget means another program's window is active, and a popup (the input's own
    // menu) comes back to the box: neither is the user leaving it.
    if (!isVisible() || now == nullptr || now == this || isAncestorOf(now) ||
        now->window()->windowType() == Qt::Popup) {
        return;
    }
    focusBefore_ = nullptr;  // the focus stays where the user put it
    // hide() rather than dismiss(), so the focus is not pulled back.
    hide();
}

// Returns 0, as with the switch off, when nothing is selected; a selected node with image 0 is
// itself the root, any other node gives its parent, clamped to 0.
int QuickFindBox::subtreeRoot() const {
    if (!subtree_->isChecked()) {
        return 0;
    }
    // A leaf stands for the folder it lies in.
    TreeModel& tree = sources_.library.tree();
    const int selected = tree.selected();
    if (selected <= 0) {
        return 0;
    }
    return tree.image(selected) == 0 ? selected : std::max(0, tree.parentOf(selected));
}

void QuickFindBox::search() {
    if (!isVisible() || hooks_.isClosed()) {
        return;
    }
    // The query goes to the model converted from the input's QString to GB18030.
    model_->search(dialogs::fromQString(input_->text()), subtreeRoot());
    if (model_->rowCount() > 0) {
        // Row 0 becomes current, so Enter right after typing picks the first hit.
        list_->setCurrentIndex(model_->index(0));
    }
    showStatus();
}

void QuickFindBox::showStatus() {
    QString status;
    // With an empty input no count is shown; while a build runs the status line then holds the
    // build note alone, otherwise it joins the count after two spaces.
    if (!input_->text().isEmpty()) {
        status = model_->hasMore()
                     ? dialogs::toQString(GB("前 %1 项，向下查看更多")).arg(model_->rowCount())
                     : dialogs::toQString(GB("%1 项")).arg(model_->rowCount());
    }
    if (sources_.searchIndex.state() == index::SearchIndex::State::Building) {
        status += (status.isEmpty() ? QString() : QStringLiteral("  ")) +
                  dialogs::toQString(GB("正在建立搜索索引…"));
    }
    status_->setText(status);
}

void QuickFindBox::moveCurrent(int rows) {
    const int count = model_->rowCount();
    if (count == 0) {
        return;
    }
    // The move is clamped without wrapping: with 10 rows and row 8 current, a page of 5 lands on
    // 9; with no current row (-1), Down gives row 0.
    const int row = std::clamp(list_->currentIndex().row() + rows, 0, count - 1);
    list_->setCurrentIndex(model_->index(row));
}

void QuickFindBox::choose() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) {
        return;
    }
    // The row is checked against hits() as well, as the view's index may outlive a model reset.
    const auto row = static_cast<std::size_t>(current.row());
    if (row >= model_->hits().size()) {
        return;
    }
    // The hit and the query are copied before hiding, and focusBefore_ is cleared so that the
    // command, not the box, decides where the focus goes.
    const index::QuickFindHit hit = model_->hits()[row];
    const std::string query = model_->query();
    focusBefore_ = nullptr;
    hide();
    // The normal selection: the text view is written back and the page follows.
    hooks_.runCommand(CommandId::ChooseQuickFindHit,
                      {.item = hit.itemIndex, .detail = static_cast<int>(hit.tier), .text = query});
}

bool QuickFindBox::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == parentWidget() || watched == over_) && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
        // Layout events are not consumed; the watched widgets still handle them.
        return QFrame::eventFilter(watched, event);
    }
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        // One page is the number of rows the viewport shows: 300 pixels over 40-pixel rows give 7;
        // both max(1, …) keep it at least 1 and avoid dividing by zero when the list is empty.
        const int page =
            std::max(1, list_->viewport()->height() / std::max(1, list_->sizeHintForRow(0)));
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Down:
                moveCurrent(1);
                return true;
            case Qt::Key_Up:
                moveCurrent(-1);
                return true;
            case Qt::Key_PageDown:
                moveCurrent(page);
                return true;
            case Qt::Key_PageUp:
                moveCurrent(-page);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choose();
                return true;
            case Qt::Key_Escape:
                dismiss();
                return true;
            default:
                break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace codelark::app
