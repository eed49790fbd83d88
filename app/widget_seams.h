#pragma once
// Where the widgets of the other subsystems (the clip list, the find window, the text input
// window) are attached to the main window. Each subsystem fills in its own attach function;
// whatever it creates is parented to the main window.

class QListWidget;
class QTabWidget;
class QWidget;

namespace codelark {
class UserInterface;
}

namespace codelark::app {

class AppSession;

struct WidgetSeams {
    QWidget& mainWindow;
    QTabWidget& tabs;
    QListWidget& clipList;
    AppSession& session;
    UserInterface& ui;
};

/// The clip list box ("列表框") and its menu and keys.
void attachClipboardWidgets(WidgetSeams& seams);
/// The find window.
void attachSearchWidgets(WidgetSeams& seams);
/// The text input window.
void attachDialogWidgets(WidgetSeams& seams);

}  // namespace codelark::app
