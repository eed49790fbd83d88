#pragma once
// The windows' part in the editing benchmarks: a user interface that answers every question
// with OK or Yes and ignores the rest.

#include <array>
#include <string>
#include <string_view>

#include "library/user_interface.h"

namespace codelark::bench {

/// Answers every question with OK or Yes and ignores everything else.
class QuietUserInterface final : public UserInterface {
public:
    std::string code;
    Answer ask(std::string_view, MessageButtons buttons, MessageIcon) override {
        return buttons == MessageButtons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    void showMessage(std::string_view, MessageIcon) override {}
    void setStatusText(int, std::string_view) override {}
    void setStatusIcon(int) override {}
    void setStatusWidths(const std::array<int, 3>&) override {}
    std::string clipboard;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(std::string_view) override {}
    std::string codeText() override { return code; }
    void setCodeText(std::string text) override { code = std::move(text); }
    void setLabelEditingEnabled(bool) override {}
    void startLabelEdit(int) override {}
    void focusTree() override {}
    void setCurrentTab(int) override {}
    void setBusy(bool) override {}
};

}  // namespace codelark::bench
