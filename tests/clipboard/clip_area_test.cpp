/*
 * Tests ClipArea, an ordered list of ClipEntry rows that each carry a selected flag, and the
 * notices it sends to a ClipAreaListener. MirrorList rebuilds the rows only from entriesAppended
 * and entriesRemoved, so matching its rows with the model proves those notices are enough to keep
 * a list box in step. selectionChanged is only counted. filled adds entries 'a', 'b', ... with
 * record numbers 1, 2, ... in one append call.
 */
#include "clipboard/clip_area.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace codelark::clipboard {
namespace {

// Keeps a copy of the rows as a list box would, applying each notification as it comes.
class MirrorList final : public ClipAreaListener {
public:
    explicit MirrorList(const ClipArea& clips) : clips_(clips) {}

    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> removals;
    int selectionNotices = 0;

    void entriesAppended(int first, int count) override {
        // An append must come at the end of what the mirror holds; the new rows are read from the
        // model during the notice, so the model already has them.
        ASSERT_EQ(first, static_cast<int>(rows.size()));
        for (int row = first; row < first + count; ++row) {
            rows.push_back(clips_.entry(row).text);
        }
    }
    void entriesRemoved(int first, int count) override {
        removals.emplace_back(first, count);
        // A removed block must lie within the mirror's rows; erasing by index is right only if
        // later blocks were reported first.
        ASSERT_LE(first + count, static_cast<int>(rows.size()));
        rows.erase(rows.begin() + first, rows.begin() + first + count);
    }
    void selectionChanged() override { ++selectionNotices; }

private:
    const ClipArea& clips_;
};

std::vector<bool> flags(const ClipArea& clips) {
    std::vector<bool> result;
    for (int row = 0; row < clips.size(); ++row) {
        result.push_back(clips.isSelected(row));
    }
    return result;
}

std::vector<std::string> texts(const ClipArea& clips) {
    std::vector<std::string> result;
    for (int row = 0; row < clips.size(); ++row) {
        result.push_back(clips.entry(row).text);
    }
    return result;
}

ClipArea& filled(ClipArea& clips, int count) {
    std::vector<ClipEntry> entries;
    for (int i = 0; i < count; ++i) {
        // Text 'a' + i and record number i + 1 keep every entry distinguishable.
        entries.push_back({std::string(1, static_cast<char>('a' + i)), i + 1});
    }
    clips.append(std::move(entries));
    return clips;
}

TEST(ClipAreaTest, AppendedEntriesStartUnselectedAndKeepTheirOrder) {
    ClipArea clips;
    MirrorList mirror(clips);
    clips.addListener(&mirror);
    filled(clips, 3);
    // An entry equal to an existing one becomes a fourth row, not a merge.
    clips.append(ClipEntry{"a", 1});  // the same node again is a second entry
    EXPECT_EQ(texts(clips), (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(mirror.rows, texts(clips));
    EXPECT_EQ(flags(clips), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(clips.entry(3).recordNumber, 1);
}

TEST(ClipAreaTest, SelectModes) {
    struct Case {
        std::vector<bool> before;
        ClipSelection mode;
        std::vector<bool> after;
    };
    const std::vector<Case> cases = {
        {{true, false, false}, ClipSelection::Invert, {false, true, true}},
        {{true, false, true}, ClipSelection::All, {true, true, true}},
        {{true, false, true}, ClipSelection::None, {false, false, false}},
        {{false, false, false}, ClipSelection::Invert, {true, true, true}},
    };
    for (const Case& c : cases) {
        ClipArea clips;
        filled(clips, static_cast<int>(c.before.size()));
        for (int row = 0; row < clips.size(); ++row) {
            clips.setSelected(row, c.before[static_cast<std::size_t>(row)]);
        }
        // Attached after the setup selections, so only the select call is counted: one notice per
        // call, however many rows change.
        MirrorList mirror(clips);
        clips.addListener(&mirror);
        clips.select(c.mode);
        EXPECT_EQ(flags(clips), c.after);
        EXPECT_EQ(mirror.selectionNotices, 1);
    }
}

TEST(ClipAreaTest, UserSelectionFromTheViewIsNotEchoed) {
    ClipArea clips;
    filled(clips, 2);
    MirrorList mirror(clips);
    clips.addListener(&mirror);
    // Third argument false: a selection coming from the view is stored without a notice, so the
    // view is not told what it already shows.
    clips.setSelected(1, true, false);
    clips.setSelected(5, true);  // out of range: ignored
    EXPECT_EQ(flags(clips), (std::vector<bool>{false, true}));
    EXPECT_EQ(mirror.selectionNotices, 0);
}

TEST(ClipAreaTest, RemovingSelectedEntriesKeepsTheRestAndReportsBlocksLastFirst) {
    ClipArea clips;
    MirrorList mirror(clips);
    clips.addListener(&mirror);
    filled(clips, 7);  // a b c d e f g
    // Rows 0, 2, 3, 6 form blocks 0, 2-3 and 6, reported from the end as (6,1), (2,2), (0,1) so
    // each block's indices still hold when the mirror erases it; b, e, f remain, unselected.
    for (int row : {0, 2, 3, 6}) {
        clips.setSelected(row, true);
    }
    clips.removeSelected();
    EXPECT_EQ(texts(clips), (std::vector<std::string>{"b", "e", "f"}));
    EXPECT_EQ(flags(clips), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(mirror.rows, texts(clips));
    EXPECT_EQ(mirror.removals, (std::vector<std::pair<int, int>>{{6, 1}, {2, 2}, {0, 1}}));
}

TEST(ClipAreaTest, RemovingWithNothingSelectedChangesNothing) {
    ClipArea clips;
    MirrorList mirror(clips);
    clips.addListener(&mirror);
    filled(clips, 2);
    // Nothing selected means no removal notice.
    clips.removeSelected();
    EXPECT_EQ(clips.size(), 2);
    EXPECT_TRUE(mirror.removals.empty());
}

TEST(ClipAreaTest, ClearRemovesEverything) {
    ClipArea clips;
    MirrorList mirror(clips);
    clips.addListener(&mirror);
    filled(clips, 3);
    clips.setSelected(1, true);
    clips.clear();
    EXPECT_TRUE(clips.isEmpty());
    EXPECT_TRUE(mirror.rows.empty());
    // Clearing an empty area sends no notice, so only the first clear's single block is recorded.
    clips.clear();
    EXPECT_EQ(mirror.removals.size(), 1u);
}

}  // namespace
}  // namespace codelark::clipboard
