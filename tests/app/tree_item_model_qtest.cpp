// The Qt adapter of the tree model, checked by QAbstractItemModelTester through every kind of
// change, and the view's mirroring of selection and expansion.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/code_tree_view.h"
#include "app/image_list.h"
#include "app/tree_item_model.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

namespace {

// A tree, its item model under Qt's model tester, and the view on it.
struct CheckedView {
    // Members are built in declaration order: images and tree exist before the model that takes
    // them, and the tester is watching the model before the view attaches. Destruction runs in
    // reverse, so the view goes before the model and the tree.
    ImageList images;
    TreeModel tree;
    TreeItemModel model{tree, images};
    // In QtTest mode, any broken model rule the tester finds becomes a failure of the running test
    // function.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    CodeTreeView view{tree, model};
};

}  // namespace

class TreeItemModelTest : public QObject {
    Q_OBJECT

private slots:
    void everyChangeKeepsTheModelConsistent() {
        CheckedView checked;
        TreeModel& tree = checked.tree;
        TreeItemModel& model = checked.model;
        CodeTreeView& view = checked.view;

        // Items take numbers in the order they are added: root 0, folder 1, a 2, b 3, leaf 4.
        tree.addRoot("root", 0);
        const int folder = tree.appendChild(0, "folder", 0, 1);
        tree.appendChild(folder, "a", 2, 2);
        tree.appendChild(folder, "b", 3, 3);
        tree.appendChild(0, "leaf", 6, 4);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.rowCount(model.indexForItem(0)), 2);
        QCOMPARE(model.data(model.indexForItem(2), Qt::DisplayRole).toString(),
                 QStringLiteral("a"));
        QCOMPARE(model.itemIndexOf(model.indexForItem(4)), 4);

        tree.setText(2, "renamed");
        QCOMPARE(model.data(model.indexForItem(2), Qt::DisplayRole).toString(),
                 QStringLiteral("renamed"));
        tree.setExpanded(folder, true);
        QVERIFY(view.isExpanded(model.indexForItem(folder)));

        tree.select(3);
        QCOMPARE(view.currentIndex(), model.indexForItem(3));
        tree.remove(folder);  // the selection inside goes to the next sibling
        // Removing folder drops items 1 to 3, so leaf, which was item 4, is now item 1 and holds
        // the selection.
        QCOMPARE(tree.selected(), 1);
        QCOMPARE(view.currentIndex(), model.indexForItem(1));
        // The view keeps exactly one selected row, matching the tree's single selection.
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 1);

        tree.appendChild(0, "x", 1, 5);
        // Removing every child of the root, the selected leaf among them, moves the selection up
        // to the root.
        tree.removeChildren(0);
        QCOMPARE(model.rowCount(model.indexForItem(0)), 0);
        QCOMPARE(tree.selected(), 0);
    }

    void reloadReachesTheViewAsOneReset() {
        CheckedView checked;
        TreeModel& tree = checked.tree;
        TreeItemModel& model = checked.model;
        CodeTreeView& view = checked.view;
        // Both spies are attached before clear, so every signal from the reload is counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

        // What a reload does: clear, add everything, then expand.
        tree.clear();
        tree.addRoot("root", 0);
        const int folder = tree.appendChild(0, "folder", 0, 1);
        for (int i = 0; i < 100; ++i) {
            tree.appendChild(folder, "n" + std::to_string(i), 2, i + 2);
        }
        tree.setExpanded(0, true);
        tree.setExpanded(folder, true);
        // Clearing, 102 additions and two expansions arrive as a single reset with no row inserts,
        // yet the view still ends with all 100 children and the folder expanded.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(model.rowCount(model.indexForItem(folder)), 100);
        QVERIFY(view.isExpanded(model.indexForItem(folder)));

        // Later appends are ordinary inserts.
        tree.appendChild(0, "late", 2, 200);
        QCOMPARE(inserts.count(), 1);
    }

    // Editing is off until setEditingEnabled, and the root stays read-only even after it.
    void editingFollowsTheSwitchAndNeverTheRoot() {
        ImageList images;
        TreeModel tree;
        TreeItemModel model(tree, images);
        tree.addRoot("root", 0);
        tree.appendChild(0, "a", 2, 1);
        QVERIFY(!(model.flags(model.indexForItem(1)) & Qt::ItemIsEditable));
        model.setEditingEnabled(true);
        QVERIFY(model.flags(model.indexForItem(1)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.indexForItem(0)) & Qt::ItemIsEditable));

        std::vector<std::pair<int, std::string>> edits;
        model.setLabelEditedHandler(
            [&](int item, const std::string& text) { edits.emplace_back(item, text); });
        // Only a successful setData on an editable item calls the handler; the root's refusal on
        // the next line adds nothing, so edits ends with one entry.
        QVERIFY(model.setData(model.indexForItem(1), QString::fromUtf8("新名"), Qt::EditRole));
        QVERIFY(!model.setData(model.indexForItem(0), QStringLiteral("x"), Qt::EditRole));
        QCOMPARE(edits.size(), std::size_t{1});
        QCOMPARE(edits[0].first, 1);
        QCOMPARE(edits[0].second, codelark::testing::gb("新名"));
    }

    // Goes the other way from the first test: the user's actions on the view are written back into
    // the tree.
    void userSelectionAndExpansionReachTheModel() {
        ImageList images;
        TreeModel tree;
        TreeItemModel model(tree, images);
        CodeTreeView view(tree, model);
        tree.addRoot("root", 0);
        const int folder = tree.appendChild(0, "folder", 0, 1);
        tree.appendChild(folder, "a", 2, 2);
        std::vector<int> selections;
        // Records only selection changes, so the final check holds only if expanding and
        // collapsing never reach selectionChanged.
        struct Spy : TreeListener {
            std::vector<int>& out;
            explicit Spy(std::vector<int>& o) : out(o) {}
            void selectionChanged(int i) override { out.push_back(i); }
        } spy(selections);
        tree.addListener(&spy);

        view.setCurrentIndex(model.indexForItem(1));
        QCOMPARE(tree.selected(), 1);
        view.expand(model.indexForItem(folder));
        QVERIFY(tree.isExpanded(folder));
        view.collapse(model.indexForItem(folder));
        QVERIFY(!tree.isExpanded(folder));
        // Setting the current index produced exactly one selection change, for item 1; expanding
        // and collapsing produced none.
        QCOMPARE(selections, std::vector<int>{1});
        // The spy is a local declared after the tree, so it is taken off the tree's listeners
        // before it goes out of scope.
        tree.removeListener(&spy);
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::TreeItemModelTest)
#include "tree_item_model_qtest.moc"
