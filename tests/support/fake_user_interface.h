#pragma once
// A scripted stand-in for the windows, every piece of UserInterface at once: records every
// message, status text and clipboard write, and answers questions from a queue (Ok/Yes by default
// when the queue is empty).

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "library/user_interface.h"

namespace codelark::testing {

class FakeUserInterface final : public UserInterface {
public:
    struct Question {
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
    };
    struct Message {
        std::string text;
        MessageIcon icon;
    };

    // Scripted answers, taken in order.
    std::deque<Answer> answers;
    std::vector<Question> questions;
    std::vector<Message> messages;

    std::array<std::string, 3> statusTexts;
    std::array<int, 3> statusWidths{};
    int statusIcon = -1;

    std::string clipboard;
    std::vector<std::string> clipboardWrites;

    std::string code;
    int codeSets = 0;

    bool labelEditingEnabled = false;
    std::vector<int> labelEdits;
    int currentTab = 0;
    int busyDepth = 0;
    int busyCalls = 0;
    int focusCalls = 0;
    /// Every (done, total) a long command reported.
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    /// Every text part 2 showed, in order.
    std::vector<std::string> part2History;
    int stoppableDepth = 0;
    int breaths = 0;
    /// The user presses Esc at this breath of a stoppable command (never when negative).
    int stopAtBreath = -1;
    /// What else happens meanwhile, told the breath's number (from 1).
    std::function<void(int breath)> duringBreath;

    Answer ask(std::string_view text, MessageButtons buttons, MessageIcon icon) override {
        questions.push_back({std::string(text), buttons, icon});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
                   ? Answer::Yes
                   : Answer::Ok;
    }
    void showMessage(std::string_view text, MessageIcon icon) override {
        messages.push_back({std::string(text), icon});
    }
    void setStatusText(int part, std::string_view text) override {
        statusTexts.at(static_cast<std::size_t>(part)) = std::string(text);
        if (part == 2) {
            part2History.emplace_back(text);
        }
    }
    void setStatusIcon(int image) override { statusIcon = image; }
    void setStatusWidths(const std::array<int, 3>& widths) override { statusWidths = widths; }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(std::string_view text) override {
        clipboard = std::string(text);
        clipboardWrites.push_back(clipboard);
    }
    std::string codeText() override { return code; }
    void setCodeText(std::string text) override {
        code = std::move(text);
        ++codeSets;
    }
    void setLabelEditingEnabled(bool enabled) override { labelEditingEnabled = enabled; }
    void startLabelEdit(int itemIndex) override { labelEdits.push_back(itemIndex); }
    void focusTree() override { ++focusCalls; }
    void setCurrentTab(int tab) override { currentTab = tab; }
    void showProgress(std::size_t done, std::size_t total) override {
        progress.emplace_back(done, total);
    }
    void keepResponsive() override {
        ++breaths;
        if (duringBreath) {
            duringBreath(breaths);
        }
    }
    void setStoppable(bool stoppable) override { stoppableDepth += stoppable ? 1 : -1; }
    bool stopRequested() override {
        return stoppableDepth > 0 && stopAtBreath >= 0 && breaths >= stopAtBreath;
    }
    void setBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) {
            ++busyCalls;
        }
    }
};

}  // namespace codelark::testing
