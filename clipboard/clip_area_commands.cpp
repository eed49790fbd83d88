#include "clipboard/clip_area_commands.h"

#include <vector>

#include "library/node_kind.h"
#include "text/gb_literal.h"

namespace codelark::clipboard {

namespace {

constexpr int kClipTab = 2;

// The root has no kind of its own but holds nodes like a folder.
bool isFolderWithChildren(const TreeModel& tree, int itemIndex) {
    return (itemIndex == 0 || tree.image(itemIndex) == kFolder) && tree.childCount(itemIndex) > 0;
}

ClipEntry entryOf(const TreeNode& node) {
    return {node.text, node.value};
}

// Every item below `top`, in display pre-order, walked by handle so that a large folder costs
// one pass.
std::vector<ClipEntry> descendantEntries(const TreeNode& top) {
    std::vector<ClipEntry> entries;
    std::vector<const TreeNode*> pending;
    for (auto it = top.children.rbegin(); it != top.children.rend(); ++it) {
        pending.push_back(it->get());
    }
    while (!pending.empty()) {
        const TreeNode* n = pending.back();
        pending.pop_back();
        entries.push_back(entryOf(*n));
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            pending.push_back(it->get());
        }
    }
    return entries;
}

// Ctrl+C with no entry selected: the code the user is looking at, as "复制代码" in the tree's
// menu copies it (edits not yet stored included), but only a node's, never the root's note.
void copyShownCode(CommandContext& ws) {
    const TreeModel& tree = ws.tree();
    const int selected = tree.selected();
    if (ws.display.shownRecord() <= 0 || selected <= 0) {
        ws.status.showMessage(GB("剪辑区没有选中的条目，也没有显示中的节点，剪辑板未改变。"));
        return;
    }
    const std::string quotedName = GB("“") + tree.text(selected) + GB("”");
    std::string code = ws.ui.codeText();
    if (code.empty()) {
        ws.status.showMessage(GB("节点") + quotedName + GB("没有代码，剪辑板未改变。"));
        return;
    }
    ws.ui.setClipboardText(code);
    ws.status.showMessage(GB("剪辑区没有选中的条目，已复制节点") + quotedName + GB("的代码。"));
}

void addEntries(CommandContext& ws, ClipArea& clips, std::vector<ClipEntry> entries) {
    clips.append(std::move(entries));
    ws.ui.setCurrentTab(kClipTab);
}

}  // namespace

void addToClipArea(CommandContext& ws, ClipArea& clips) {
    TreeModel& tree = ws.tree();
    const int selected = tree.selected();
    const TreeNode* node = tree.node(selected);
    if (node == nullptr) {
        return;
    }
    if (!isFolderWithChildren(tree, selected)) {
        addEntries(ws, clips, {entryOf(*node)});
        return;
    }
    const std::string question = GB("您确定要将该父节点下的全部子节点添加到剪辑区吗？") + "\r\n" +
                                 GB("点【是】则将其下全部子节点加入到剪辑区，点【否】则仅加入该"
                                    "父节点，点【取消】放弃操作");
    switch (ws.ui.ask(question, MessageButtons::YesNoCancel, MessageIcon::Question)) {
        case Answer::Yes:
            addEntries(ws, clips, descendantEntries(*node));
            break;
        case Answer::No:
            addEntries(ws, clips, {entryOf(*node)});
            break;
        case Answer::Ok:
        case Answer::Cancel:
            break;
    }
}

void addNodeToClipArea(CommandContext& ws, ClipArea& clips) {
    TreeModel& tree = ws.tree();
    const int selected = tree.selected();
    const TreeNode* node = tree.node(selected);
    // A double click on a folder with children only opens or closes it.
    if (node == nullptr || isFolderWithChildren(tree, selected)) {
        return;
    }
    addEntries(ws, clips, {entryOf(*node)});
}

std::string clipEntryCode(RecordStore& store, const ClipEntry& entry) {
    const int record = entry.recordNumber;
    // Deleted nodes keep their marked record until the purge; their entries copy nothing, as
    // the node is gone for the user.
    if (record <= 0 || record > store.recordCount() || store.isDeleted(record)) {
        return {};
    }
    return store.readText(record, kFieldCode);
}

void copyClipArea(CommandContext& ws, const ClipArea& clips) {
    std::string result;
    bool anySelected = false;
    for (int row = 0; row < clips.size(); ++row) {
        if (!clips.isSelected(row)) {
            continue;
        }
        anySelected = true;
        const std::string code = clipEntryCode(ws.store(), clips.entry(row));
        if (!result.empty()) {
            result += "\r\n\r\n";
        }
        result += code;
    }
    if (anySelected) {
        if (result.empty()) {
            ws.status.showMessage(GB("选中的剪辑区条目没有代码，剪辑板未改变。"));
            return;
        }
        ws.ui.setClipboardText(result);
        ws.status.showMessage(GB("已复制。"));
        return;
    }
    copyShownCode(ws);
}

void removeClipEntries(ClipArea& clips) {
    clips.removeSelected();
}

void clearClipArea(MessageBoxes& ui, ClipArea& clips) {
    const Answer answer = ui.ask(GB("您确定要清空列表吗？（清空列表不会导致对应记录被删除）"),
                                 MessageButtons::OkCancel, MessageIcon::Question);
    if (answer == Answer::Ok) {
        clips.clear();
    }
}

void selectClipEntries(ClipArea& clips, ClipSelection mode) {
    clips.select(mode);
}

}  // namespace codelark::clipboard
