// The clip list box: it mirrors the clip area, hands the user's clicks back to it, and turns its
// plain keys and a right-button release into the clip area's commands.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <optional>
#include <vector>

#include "clipboard/widgets/clip_list_adapter.h"
#include "tests/support/gb.h"

#include "tests/support/qt_test_main.h"

namespace codelark::clipboard {

using testing::gb;

// Each slot builds its own Fixture, so every case starts from three unselected entries and an
// empty command log.
class ClipListTest final : public QObject {
    Q_OBJECT

private:
    // Members are built in declaration order, so list, clips and ran exist before the adapter that
    // receives them; the adapter's callback only records each command.
    struct Fixture {
        QListWidget list;
        ClipArea clips;
        std::vector<ClipListCommand> ran;
        ClipListAdapter adapter{&list, clips, [this](ClipListCommand c) { ran.push_back(c); }};

        Fixture() {
            // Appended after the adapter exists, so the list gets these rows through its notices:
            // 甲, 乙, 丙 with record numbers 1, 2 and 0.
            clips.append({{gb("甲"), 1}, {gb("乙"), 2}, {gb("丙"), 0}});
            list.resize(200, 200);
            list.show();
            // Waits until the list is on screen so mouse events land on real item rectangles.
            QVERIFY(QTest::qWaitForWindowExposed(&list));
        }
        std::vector<bool> viewSelection() const {
            std::vector<bool> result;
            for (int row = 0; row < list.count(); ++row) {
                result.push_back(list.item(row)->isSelected());
            }
            return result;
        }
        std::vector<bool> modelSelection() const {
            std::vector<bool> result;
            for (int row = 0; row < clips.size(); ++row) {
                result.push_back(clips.isSelected(row));
            }
            return result;
        }
        // Row centre in viewport coordinates, where the mouse events are sent.
        QPoint centreOf(int row) const { return list.visualItemRect(list.item(row)).center(); }
    };

private slots:
    void keysRunTheirCommandsOnlyWithoutModifiers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Commands are stored as int; -1 means the key must run nothing.
        QTest::addColumn<int>("command");  // -1: none
        const int none = Qt::NoModifier;
        auto row = [](const char* name, int key, int modifiers, int command) {
            QTest::newRow(name) << key << modifiers << command;
        };
        using C = ClipListCommand;
        row("0", Qt::Key_0, none, int(C::Copy));
        row("C", Qt::Key_C, none, int(C::Copy));
        row("Delete", Qt::Key_Delete, none, int(C::Remove));
        row("Enter", Qt::Key_Return, none, int(C::Clear));
        // Keypad Enter carries KeypadModifier and still clears, while keypad 1 further down runs
        // nothing.
        row("keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, int(C::Clear));
        row("1", Qt::Key_1, none, int(C::SelectAll));
        row("2", Qt::Key_2, none, int(C::SelectNone));
        row("3", Qt::Key_3, none, int(C::Invert));
        // Ctrl, Shift or Alt, alone or combined, turn the key off; 4 and V are not bound.
        row("Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, -1);
        row("Ctrl+C", Qt::Key_C, Qt::ControlModifier, -1);
        row("Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, -1);
        row("Alt+1", Qt::Key_1, Qt::AltModifier, -1);
        row("Ctrl+Shift+3", Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier, -1);
        row("keypad 1", Qt::Key_1, Qt::KeypadModifier, -1);
        row("4", Qt::Key_4, none, -1);
        row("V", Qt::Key_V, none, -1);
    }
    void keysRunTheirCommandsOnlyWithoutModifiers() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        Fixture f;
        QTest::keyClick(&f.list, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        if (command < 0) {
            QVERIFY(f.ran.empty());
        } else {
            // An accepted key runs exactly one command.
            QCOMPARE(f.ran.size(), std::size_t{1});
            QCOMPARE(int(f.ran[0]), command);
        }
    }

    void menuHasItsCaptionsInOrder() {
        Fixture f;
        QMenu* menu = f.adapter.menu();
        QCOMPARE(menu->title(), QString::fromUtf8("&J.剪辑"));
        const QStringList expected = {
            QString::fromUtf8("复制代码      0 或 C"),
            QString(),
            QString::fromUtf8("移除列表      Del"),
            QString::fromUtf8("清空列表      Enter"),
            QString(),
            QString::fromUtf8("选定全部      1"),
            QString::fromUtf8("去选全部      2"),
            QString::fromUtf8("反选全部      3"),
        };
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), expected.size());
        for (int i = 0; i < actions.size(); ++i) {
            // An empty expected caption marks a separator, whose text is also empty: 8 actions,
            // two of them separators.
            QCOMPARE(actions[i]->isSeparator(), expected[i].isEmpty());
            QCOMPARE(actions[i]->text(), expected[i]);
        }
        // Index 7 is 反选全部 and index 0 is 复制代码; triggering them runs Invert then Copy through the
        // same callback.
        actions[7]->trigger();
        actions[0]->trigger();
        QCOMPARE(f.ran,
                 (std::vector<ClipListCommand>{ClipListCommand::Invert, ClipListCommand::Copy}));
    }

    void rightButtonReleaseOpensTheMenuAndSelectsNothing() {
        Fixture f;
        QVERIFY(!f.adapter.menu()->isVisible());
        // The press alone must not open the menu.
        QTest::mousePress(f.list.viewport(), Qt::RightButton, {}, f.centreOf(1));
        QVERIFY(!f.adapter.menu()->isVisible());
        QTest::mouseRelease(f.list.viewport(), Qt::RightButton, {}, f.centreOf(1));
        // QTRY_VERIFY polls, since the menu may appear only after the release has been handled.
        QTRY_VERIFY(f.adapter.menu()->isVisible());
        f.adapter.menu()->hide();
        // The right click leaves every row unselected in the model, and the view agrees.
        QCOMPARE(f.modelSelection(), (std::vector<bool>{false, false, false}));
        QCOMPARE(f.viewSelection(), f.modelSelection());
    }

    void clicksToggleEntriesInTheModel() {
        Fixture f;
        // Each left click toggles only the clicked row: 0 then 2 gives {true, false, true}, and 0
        // again deselects row 0.
        QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(0));
        QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(2));
        QCOMPARE(f.modelSelection(), (std::vector<bool>{true, false, true}));
        QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(0));
        QCOMPARE(f.modelSelection(), (std::vector<bool>{false, false, true}));
    }

    void viewFollowsTheModel() {
        Fixture f;
        QCOMPARE(f.list.count(), 3);
        QCOMPARE(f.list.item(0)->text(), QString::fromUtf8("甲"));
        // Each item keeps its record number under Qt::UserRole; 乙 has 2.
        QCOMPARE(f.list.item(1)->data(Qt::UserRole).toInt(), 2);

        f.clips.setSelected(0, true);
        // Row 0 selected then inverted leaves rows 1 and 2 selected, and the view follows.
        f.clips.select(ClipSelection::Invert);
        QCOMPARE(f.viewSelection(), (std::vector<bool>{false, true, true}));

        // The new entry arrives unselected in both model and view.
        f.clips.append({gb("丁"), 4});
        QCOMPARE(f.list.count(), 4);
        QCOMPARE(f.viewSelection(), f.modelSelection());

        // Removes the selected 乙 and 丙, leaving 甲 and 丁 with nothing selected.
        f.clips.removeSelected();
        QCOMPARE(f.list.count(), 2);
        QCOMPARE(f.list.item(0)->text(), QString::fromUtf8("甲"));
        QCOMPARE(f.list.item(1)->text(), QString::fromUtf8("丁"));
        QCOMPARE(f.viewSelection(), (std::vector<bool>{false, false}));
        QCOMPARE(f.modelSelection(), f.viewSelection());

        f.clips.clear();
        QCOMPARE(f.list.count(), 0);
    }
};

}  // namespace codelark::clipboard

CODELARK_QTEST_MAIN(codelark::clipboard::ClipListTest)
#include "clip_list_qtest.moc"
