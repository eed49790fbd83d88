#include <QObject>
#include <QWidget>

#include "app/startup/app_session.h"
#include "app/widget_seams.h"
#include "dialogs/widgets/file_dialog_chooser.h"
#include "dialogs/widgets/text_input_window_service.h"

namespace codelark::app {

namespace {

/// Keeps the text input service, with its file dialogs, as long as the main window lives.
class TextInputAttachment final : public QObject {
public:
    TextInputAttachment(QWidget& mainWindow, UserInterface& ui, AppSession& session)
        : QObject(&mainWindow),
          session_(session),
          files_(&mainWindow),
          service_(&mainWindow, files_, ui) {
        session_.setTextInput(&service_);
    }
    ~TextInputAttachment() override { session_.setTextInput(nullptr); }

private:
    AppSession& session_;
    dialogs::FileDialogChooser files_;
    dialogs::TextInputWindowService service_;
};

}  // namespace

void attachDialogWidgets(WidgetSeams& seams) {
    new TextInputAttachment(seams.mainWindow, seams.ui, seams.session);
}

}  // namespace codelark::app
