#pragma once
// What the commands steer in the tree view beyond its items: in-place label editing and the
// keyboard focus.

namespace codelark {

class TreeViewControls {
public:
    virtual ~TreeViewControls() = default;

    virtual void setLabelEditingEnabled(bool enabled) = 0;
    virtual void startLabelEdit(int itemIndex) = 0;
    virtual void focusTree() = 0;
};

}  // namespace codelark
