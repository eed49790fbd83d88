/*
 * Builds the find window with fixed geometry and loads the shared FindOptions into its controls.
 * Every user change is written straight back into those options, so a search started by the find
 * button sees the current choices. Typing or changing the mode rechecks the pattern and shows any
 * problem in red under the options and on the text box. The options go to the settings file in
 * done, whichever way the window ends.
 */
#include "search/widgets/find_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/widgets/qt_text.h"
#include "search/pattern_problem.h"
#include "search/widgets/hyperlink_label.h"
#include "text/gb_literal.h"

namespace codelark::search {

namespace {

// Names and positions a widget in one call and returns it with its own type, so build can store
// the pointer in its member directly.
template <typename Widget>
Widget* placed(Widget* widget, const char* name, int x, int y, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// Labels are placed but never kept: parent owns them and nothing changes them later.
void label(const QString& caption, int x, int y, QWidget* parent) {
    placed(new QLabel(caption, parent), "", x, y, 60, 20);
}

}  // namespace

// The controls must exist before they are filled. They are filled before their signals are
// connected, so setting the text fires no textChanged handler. The pattern is checked last, so a
// stored bad pattern is flagged as the window opens.
FindDialog::FindDialog(FindOptions& options, SettingsFile& settings, MessageBoxes& ui,
                       std::function<void()> runSearch, QWidget* owner)
    : QDialog(owner),
      options_(options),
      settings_(settings),
      ui_(ui),
      runSearch_(std::move(runSearch)) {
    build();
    fillFromOptions();
    connectControls();
    showPatternProblem();
}

void FindDialog::build() {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    // The size is fixed because every child is placed at absolute coordinates rather than by a
    // layout.
    setFixedSize(376, 166);

    label(QStringLiteral("查找对象："), 8, 8, this);
    names_ = placed(new QCheckBox(QStringLiteral("节点(&X)"), this), "names", 80, 8, 64, 20);
    code_ = placed(new QCheckBox(QStringLiteral("代码(&D)"), this), "code", 184, 8, 72, 20);

    label(QStringLiteral("查找模式："), 8, 34, this);
    plain_ = placed(new QRadioButton(QStringLiteral("常规(&C)"), this), "plain", 80, 34, 72, 20);
    wildcard_ =
        placed(new QRadioButton(QStringLiteral("通配符(&T)"), this), "wildcard", 184, 34, 98, 20);
    regex_ = placed(new QRadioButton(QStringLiteral("正则(&Z)"), this), "regex", 281, 34, 72, 20);

    label(QStringLiteral("查找内容："), 8, 60, this);
    searchText_ = placed(new QLineEdit(this), "searchText", 80, 60, 176, 20);
    findButton_ =
        placed(new QPushButton(QStringLiteral("查找(&K)"), this), "find", 280, 58, 64, 24);
    // Enter in the text box searches.
    findButton_->setDefault(true);

    label(QStringLiteral("查找选项："), 8, 88, this);
    caseSensitive_ = placed(new QCheckBox(QStringLiteral("区分大小写(&Q)"), this), "caseSensitive",
                            80, 88, 104, 20);
    exactMatch_ =
        placed(new QCheckBox(QStringLiteral("精确匹配(&P)"), this), "exactMatch", 184, 88, 93, 20);

    label(QStringLiteral("通配正则："), 8, 117, this);
    multiline_ =
        placed(new QCheckBox(QStringLiteral("匹配多行(&P)"), this), "multiline", 80, 117, 104, 20);
    globalMatch_ = placed(new QCheckBox(QStringLiteral("全局匹配(&J)"), this), "globalMatch", 184,
                          117, 93, 20);
    hint_ =
        placed(new HyperlinkLabel(QStringLiteral("关于查找位置"), this), "hint", 280, 113, 80, 24);
    // Under the options, where the window has room: why the pattern cannot find anything.
    patternProblem_ = placed(new QLabel(this), "patternProblem", 8, 142, 360, 20);
    // Plain text, so a problem message containing markup characters is shown exactly as it is.
    patternProblem_->setTextFormat(Qt::PlainText);
    patternProblem_->setStyleSheet(QStringLiteral("color: #c00000;"));
}

void FindDialog::fillFromOptions() {
    const int target = options_.target;
    names_->setChecked(target == kSearchNames || target == kSearchNamesAndCode);
    code_->setChecked(target == kSearchCode || target == kSearchNamesAndCode);
    // Any mode value other than regex or wildcard shows as plain.
    switch (options_.mode) {
        case kSearchRegex:
            regex_->setChecked(true);
            break;
        case kSearchWildcard:
            wildcard_->setChecked(true);
            break;
        default:
            plain_->setChecked(true);
            break;
    }
    searchText_->setText(dialogs::toQString(options_.searchText));
    exactMatch_->setChecked(options_.exactMatch);
    multiline_->setChecked(options_.multiline);
    globalMatch_->setChecked(options_.globalMatch);
    caseSensitive_->setChecked(options_.caseSensitive);
}

void FindDialog::connectControls() {
    // clicked, not toggled, so only user clicks write the options; setChecked calls never emit it.
    connect(names_, &QCheckBox::clicked, this, &FindDialog::writeTarget);
    connect(code_, &QCheckBox::clicked, this, &FindDialog::writeTarget);
    // Each button reports its click, and writeMode then reads all three, so which one was clicked
    // does not matter.
    for (QRadioButton* mode : {plain_, wildcard_, regex_}) {
        connect(mode, &QRadioButton::clicked, this, &FindDialog::writeMode);
    }
    // Fires on every edit, so the options always hold the typed text and the pattern check follows
    // each keystroke.
    connect(searchText_, &QLineEdit::textChanged, this, [this](const QString& s) {
        options_.searchText = dialogs::fromQString(s);
        showPatternProblem();
    });
    connect(caseSensitive_, &QCheckBox::clicked, this,
            [this](bool on) { options_.caseSensitive = on; });
    connect(exactMatch_, &QCheckBox::clicked, this, [this](bool on) { options_.exactMatch = on; });
    connect(multiline_, &QCheckBox::clicked, this, [this](bool on) { options_.multiline = on; });
    connect(globalMatch_, &QCheckBox::clicked, this,
            [this](bool on) { options_.globalMatch = on; });
    connect(findButton_, &QPushButton::clicked, this, [this] {
        // runSearch_ may be empty, and then the button does nothing.
        if (runSearch_) {
            runSearch_();
        }
    });
    connect(hint_, &HyperlinkLabel::pressed, this, &FindDialog::showHint);
}

void FindDialog::writeTarget() {
    const bool names = names_->isChecked();
    const bool code = code_->isChecked();
    // Neither ticked searches both, as both ticked does.
    options_.target = names && !code   ? kSearchNames
                      : code && !names ? kSearchCode
                                       : kSearchNamesAndCode;
}

void FindDialog::writeMode() {
    // The checks run in this order, so regex wins if more than one button reads as checked.
    options_.mode = regex_->isChecked()      ? kSearchRegex
                    : wildcard_->isChecked() ? kSearchWildcard
                                             : kSearchPlain;
    // A text valid as a plain search can be invalid as a regex, so the check reruns on a mode
    // change.
    showPatternProblem();
}

void FindDialog::showPatternProblem() {
    const std::string problem = patternProblem(options_);
    // An empty problem means the pattern is usable; clearing the style sheet and tooltip removes
    // the red border and message.
    if (problem.empty()) {
        patternProblem_->clear();
        searchText_->setStyleSheet(QString());
        searchText_->setToolTip(QString());
        return;
    }
    // The prefix and the problem are joined as bytes and then converted together, so label and
    // tooltip show the same text.
    const QString text = dialogs::toQString(GB("表达式有误：") + problem);
    patternProblem_->setText(text);
    searchText_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #c00000; }"));
    searchText_->setToolTip(text);
}

void FindDialog::showHint() {
    ui_.showMessage(GB("这里的查找位置是以当前选定的项目位置为基点的，程序会从此位置向下查找。\r\n"
                       "如果想要查找全部，请将顶级父节点选中。"),
                    MessageIcon::Information);
}

void FindDialog::done(int result) {
    // Written before QDialog::done, which emits finished, so the options are saved on every way
    // the window ends.
    writeFindOptions(settings_, options_);
    QDialog::done(result);
}

}  // namespace codelark::search
