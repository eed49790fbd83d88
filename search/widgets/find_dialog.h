#pragma once
// The find window: edits the search options live, runs the search with its button, and writes
// the options to the settings file when it closes.

#include <QDialog>
#include <functional>

#include "library/message_boxes.h"
#include "library/settings_file.h"
#include "search/find_options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace codelark::search {

class HyperlinkLabel;

class FindDialog final : public QDialog {
    Q_OBJECT

public:
    /// `runSearch` runs one search with the options as they are at that moment.
    FindDialog(FindOptions& options, SettingsFile& settings, MessageBoxes& ui,
               std::function<void()> runSearch, QWidget* owner);

    /// However the window ends (close box, Esc), the options go to the settings file first.
    void done(int result) override;

private:
    void build();
    void fillFromOptions();
    void connectControls();
    void writeTarget();
    void writeMode();
    void showHint();
    void showPatternProblem();

    FindOptions& options_;
    SettingsFile& settings_;
    MessageBoxes& ui_;
    std::function<void()> runSearch_;

    QCheckBox* names_ = nullptr;
    QCheckBox* code_ = nullptr;
    QRadioButton* plain_ = nullptr;
    QRadioButton* wildcard_ = nullptr;
    QRadioButton* regex_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QCheckBox* exactMatch_ = nullptr;
    QCheckBox* multiline_ = nullptr;
    QCheckBox* globalMatch_ = nullptr;
    HyperlinkLabel* hint_ = nullptr;
    QLabel* patternProblem_ = nullptr;
};

}  // namespace codelark::search
