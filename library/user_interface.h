#pragma once
// What the program's commands need from the windows, gathered from its pieces: questions and
// messages, the status bar, the clipboard, the code text view, the tree's label editing and
// focus, the tabs, stopping a long command, and the busy cursor and share done of long work.
// The Qt side implements it (app/window_user_interface.h); tests fake it. A function that needs
// only one piece takes that piece.

#include "library/code_view.h"
#include "library/message_boxes.h"
#include "library/progress_display.h"
#include "library/status_bar_view.h"
#include "library/stop_requests.h"
#include "library/system_clipboard.h"
#include "library/tab_control.h"
#include "library/tree_view_controls.h"

namespace codelark {

class UserInterface : public ProgressDisplay,
                      public MessageBoxes,
                      public StatusBarView,
                      public SystemClipboard,
                      public CodeView,
                      public TreeViewControls,
                      public TabControl,
                      public StopRequests {};

}  // namespace codelark
