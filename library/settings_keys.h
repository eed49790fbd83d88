#pragma once
// Sections and keys of the settings file that the main window reads and writes (GB18030).

#include <string>

#include "text/gb_literal.h"

namespace codelark::keys {

inline const std::string& tabSection() {
    return GB("选择夹");
}
inline const std::string& treeSection() {
    return GB("树型框");
}
/// The key of both sections above.
inline const std::string& currentItem() {
    return GB("现行选中项");
}

inline const std::string& layoutSection() {
    return GB("布局");
}
inline const std::string& toolBar() {
    return GB("工具栏");
}
inline const std::string& statusBar() {
    return GB("状态栏");
}
inline const std::string& keepOnTop() {
    return GB("保持前端");
}
inline const std::string& splitterLeft() {
    return GB("分隔条左边");
}
inline const std::string& windowState() {
    return GB("位置");
}
inline const std::string& left() {
    return GB("左边");
}
inline const std::string& top() {
    return GB("顶边");
}
inline const std::string& width() {
    return GB("宽度");
}
inline const std::string& height() {
    return GB("高度");
}

/// The text view's code editor: its zoom in points over the normal size, kept across starts.
inline const std::string& editorSection() {
    return GB("编辑框");
}
inline const std::string& editorZoom() {
    return GB("缩放");
}

/// The folder the library is kept in step with (its folder form); no value: none.
inline const std::string& syncSection() {
    return GB("同步");
}
inline const std::string& syncFolder() {
    return GB("同步文件夹");
}

}  // namespace codelark::keys
