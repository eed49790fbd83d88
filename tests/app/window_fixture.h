/*
 * WindowRun turns its public fields into MainWindowOptions for one program directory. open() wires
 * the window's Ctrl query to ctrlHeld and its message boxes to a recorder that replies from
 * answers, and turns the tray icon off. A test queues answers or sets ctrlHeld before the call
 * that needs them, then reads messages afterwards. setting reads a key back from that directory's
 * Codelark.ini, with "missing" as the default.
 */
#pragma once
// Opens the real main window on a temporary program directory, with scripted message boxes, a
// scripted Ctrl key and no tray icon, for the Qt tests of the main window.

#include <QApplication>
#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/page_view.h"
#include "app/startup/program_paths.h"
#include "library/settings_file.h"
#include "tests/support/gb.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_dir.h"

namespace codelark::app::testing {

struct ShownMessage {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
};

class WindowRun {
public:
    explicit WindowRun(const std::filesystem::path& directory) : directory_(directory) {}

    bool ctrlHeld = false;
    std::deque<Answer> answers;
    std::vector<ShownMessage> messages;

    std::unique_ptr<MainWindow> open() {
        MainWindowOptions options;
        options.paths = pathsIn(directory_);
        // Both callbacks capture this, so the WindowRun must outlive the window it opens; they
        // read the fields when called, so changes made after open() still take effect.
        options.ctrlHeld = [this] { return ctrlHeld; };
        options.messageBox = [this](std::string_view text, MessageButtons buttons,
                                    MessageIcon icon) {
            messages.push_back({std::string(text), buttons, icon});
            // Queued answers are used first, in order; with none left, Ok and OkCancel boxes get
            // Ok and any other set of buttons gets Yes.
            if (!answers.empty()) {
                const Answer a = answers.front();
                answers.pop_front();
                return a;
            }
            return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel
                       ? Answer::Ok
                       : Answer::Yes;
        };
        options.trayIcon = false;
        return std::make_unique<MainWindow>(std::move(options));
    }

    std::string setting(std::string_view section, std::string_view key) const {
        return SettingsFile(directory_ / "Codelark.ini").readSetting(section, key, "missing");
    }

private:
    std::filesystem::path directory_;
};

inline QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace codelark::app::testing
