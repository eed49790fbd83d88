#pragma once
// The main window's tab control: 0 "文本显示", 1 "网页显示", 2 "剪辑区".

namespace codelark {

class TabControl {
public:
    virtual ~TabControl() = default;

    /// Makes `tab` current, as a command does (not stored as the user's choice).
    virtual void setCurrentTab(int tab) = 0;
};

}  // namespace codelark
