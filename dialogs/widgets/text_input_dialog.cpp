/*
 * Builds the text input window's widgets, places them from layoutTextInput, and handles its
 * buttons and Ctrl keys. Text moves between GB18030 with CR LF and the input area's QString with
 * LF through setInputText and inputText. unchangedText_, taken just after the initial text is set,
 * is what reject compares against before asking whether to discard. Every ending passes through
 * done(), which stores resultText_ according to confirmed_; only confirm() sets confirmed_ to
 * true.
 */
#include "dialogs/widgets/text_input_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>

#include "dialogs/text_file.h"
#include "dialogs/widgets/qt_text.h"
#include "text/gb_literal.h"

namespace codelark::dialogs {

namespace {

const std::string& textFilter() {
    return GB("Win文本(*.txt)|*.txt|\r\n所有文档(*.*)|*.*|");
}
constexpr std::string_view kDefaultSuffix = "txt";

void place(QWidget* widget, const Rect& r) {
    widget->setGeometry(r.x, r.y, std::max(0, r.width), std::max(0, r.height));
}

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter in the window must never press a button on its own.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

TextInputDialog::TextInputDialog(const TextInputRequest& request, FileChooser& files,
                                 MessageBoxes& ui, QWidget* owner)
    : QDialog(owner),
      files_(files),
      ui_(ui),
      prompt_(request.prompt),
      chooseFileMode_(request.chooseFileMode) {
    setObjectName(QStringLiteral("TextInputDialog"));

    // The prompt is a borderless, unfocusable, read-only text with no scroll bars and no document
    // margin, so it reads as a label whose size the layout alone decides.
    promptArea_ = new QPlainTextEdit(this);
    promptArea_->setObjectName(QStringLiteral("promptArea"));
    promptArea_->setReadOnly(true);
    promptArea_->setFrameShape(QFrame::NoFrame);
    promptArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    promptArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    promptArea_->setFocusPolicy(Qt::NoFocus);
    promptArea_->viewport()->setAutoFillBackground(false);
    promptArea_->document()->setDocumentMargin(0);

    inputArea_ = new QPlainTextEdit(this);
    inputArea_->setObjectName(QStringLiteral("inputArea"));
    // The filter sees key presses before QPlainTextEdit does, so Ctrl combinations can be taken
    // from the editor.
    inputArea_->installEventFilter(this);

    buttonBar_ = new QWidget(this);
    buttonBar_->setObjectName(QStringLiteral("buttonBar"));
    openButton_ = makeButton(QStringLiteral("打开(&D)..."), "openButton", buttonBar_);
    saveButton_ = makeButton(QStringLiteral("另存到(&L)..."), "saveButton", buttonBar_);
    confirmButton_ = makeButton(QStringLiteral("确认(&1)"), "confirmButton", buttonBar_);
    cancelButton_ = makeButton(QStringLiteral("取消(&2)"), "cancelButton", buttonBar_);
    // The filter catches right-button releases, which QPushButton does not turn into clicked.
    openButton_->installEventFilter(this);
    connect(openButton_, &QPushButton::clicked, this, &TextInputDialog::openDefault);
    connect(saveButton_, &QPushButton::clicked, this, &TextInputDialog::save);
    connect(confirmButton_, &QPushButton::clicked, this, &TextInputDialog::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &TextInputDialog::cancel);

    // The widgets hold LF line ends; inputText() turns them back into CR LF.
    promptArea_->setPlainText(toQString(text::toLf(request.prompt)));
    setWindowTitle(toQString(request.title));
    setInputText(request.initialText);
    // What the close question compares against: the initial text as the input area holds it.
    unchangedText_ = inputText();
    // Input modes other than ordinary editing have no caller; the mode is kept for inspection.
    inputArea_->setProperty("inputMode", request.inputMode);

    openButton_->setText(chooseFileMode_ ? QStringLiteral("选择(&X)...")
                                         : QStringLiteral("打开(&D)..."));
    openButton_->setProperty("tag", chooseFileMode_ ? QStringLiteral("0") : QStringLiteral("1"));
    saveButton_->setVisible(!chooseFileMode_);
    confirmed_ = false;

    // Sized before the first applyLayout so that layout uses the opening client size. Width and
    // height 0 keep the designed 484 by 342.
    const TextSize size =
        initialClientSize(request.prompt, request.contentWidth, request.contentHeight);
    resize(size.width, size.height);
    applyLayout();

    // Copies the stay-on-top flag from the owner's top-level window, so this window is not left
    // beneath an owner that stays on top.
    if (owner != nullptr && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    inputArea_->setFocus();
}

std::string TextInputDialog::inputText() const {
    // The raw text keeps non-breaking spaces that toPlainText() would turn into blanks.
    QString raw = inputArea_->document()->toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    raw.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return text::toCrlf(fromQString(raw));
}

void TextInputDialog::setInputText(std::string_view gb) {
    inputArea_->setPlainText(toQString(text::toLf(gb)));
}

void TextInputDialog::applyLayout() {
    // geometry_ goes back in, so button sizes and the prompt's position carry over; only the sizes
    // and positions layoutTextInput sets change.
    geometry_ = layoutTextInput(geometry_, width(), height(), prompt_);
    // The layout allows 12 pixels a line; the font drawn needs more, or the underscores and
    // the descenders of the prompt's last line are cut off. The input area gives up the rest.
    Rect prompt = geometry_.promptArea;
    Rect input = geometry_.inputArea;
    if (geometry_.promptVisible) {
        constexpr int kEstimatedLineHeight = 12;
        // The prompt height is lines × 12, so dividing by 12 recovers the line count. Example: 2
        // lines give 24 pixels; with line spacing 17, needed is 2 × 17 + 2 = 36 and extra is 12.
        // This holds if the input area is at least 52 tall, since extra never leaves it under 40
        // pixels and never shrinks the prompt.
        const int lines = std::max(1, prompt.height / kEstimatedLineHeight);
        const int needed = lines * promptArea_->fontMetrics().lineSpacing() + 2;
        const int extra = std::clamp(needed - prompt.height, 0, std::max(0, input.height - 40));
        prompt.height += extra;
        input.y += extra;
        input.height -= extra;
    }
    place(promptArea_, prompt);
    place(inputArea_, input);
    place(buttonBar_, geometry_.buttonBar);
    place(openButton_, geometry_.openButton);
    place(saveButton_, geometry_.saveButton);
    place(confirmButton_, geometry_.confirmButton);
    place(cancelButton_, geometry_.cancelButton);
    promptArea_->setVisible(geometry_.promptVisible);
}

void TextInputDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyLayout();
}

bool TextInputDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputArea_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked off, so Ctrl with the keypad Enter still counts as Ctrl +
        // Enter. Any other extra modifier leaves the key to the editor.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && inputKey(key->key())) {
            return true;
        }
    }
    if (watched == openButton_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton &&
            openButton_->rect().contains(mouse->position().toPoint())) {
            openOther();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TextInputDialog::inputKey(int key) {
    switch (key) {
        case Qt::Key_A:
            inputArea_->selectAll();
            return true;
        case Qt::Key_S:
            save();
            return true;
        case Qt::Key_O:
            openDefault();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            confirm();
            return true;
        default:
            return false;
    }
}

// Open mode and choose-file mode swap the two actions. In open mode a left click reads a text file
// and a right click picks names; choose-file mode does the reverse.
void TextInputDialog::openDefault() {
    if (chooseFileMode_) {
        pickFileNames();
    } else {
        readTextFile(true);
    }
}

void TextInputDialog::openOther() {
    if (chooseFileMode_) {
        readTextFile(false);
    } else {
        pickFileNames();
    }
}

void TextInputDialog::readTextFile(bool byDefault) {
    const std::string& title = byDefault ? GB("读入文本：") : GB("选择文件名：");
    const auto path = files_.chooseOpenFile(title, textFilter(), kDefaultSuffix);
    if (!path) {
        return;
    }
    // The loaded bytes replace the whole input text, while unchangedText_ stays as it was. Closing
    // afterwards therefore asks, unless the file held the original text. An unreadable file
    // empties the area.
    setInputText(readTextUpToZero(*path));
}

void TextInputDialog::pickFileNames() {
    const auto paths = files_.chooseOpenFiles(GB("请选择文件名（允许多个连选）："),
                                              GB("全部文件|*.*|TXT文件|*.txt|"));
    // Each path goes on its own line, with a line break first only when the area is not empty.
    // Example: "a" plus two chosen files gives "a\np1\np2".
    for (const auto& path : paths) {
        QTextCursor cursor(inputArea_->document());
        cursor.movePosition(QTextCursor::End);
        if (!inputArea_->document()->isEmpty()) {
            cursor.insertText(QStringLiteral("\n"));
        }
        cursor.insertText(toQString(pathText(path)));
    }
}

void TextInputDialog::save() {
    // Ctrl+S still reaches save while the save button is hidden, so choose-file mode returns here.
    if (chooseFileMode_) {
        return;
    }
    const auto path =
        files_.chooseSaveFile(GB("另存编辑框中的文本数据到文件："), textFilter(), kDefaultSuffix);
    if (!path) {
        return;
    }
    // The file gets exactly the bytes inputText gives, GB18030 with CR LF, and one message reports
    // success or failure.
    const bool written = writeTextBytes(*path, inputText());
    ui_.showMessage(GB("写出") + (written ? GB("成功！") : GB("失败！")), MessageIcon::Information);
}

void TextInputDialog::confirm() {
    // Set before accept(), because done(), called from accept(), reads it.
    confirmed_ = true;
    accept();
}

void TextInputDialog::cancel() {
    // Calls the base reject directly, skipping this class's reject, so the cancel button closes
    // without the discard question.
    QDialog::reject();
}

void TextInputDialog::reject() {
    // Asked only when the text differs from unchangedText_; any answer but Yes keeps the window
    // open.
    if (inputText() != unchangedText_ &&
        ui_.ask(GB("您已经对文档做了修改，请问真的要放弃吗？"), MessageButtons::YesNo,
                MessageIcon::Question) != Answer::Yes) {
        return;
    }
    QDialog::reject();
}

void TextInputDialog::endForClosingProgram() {
    // A hidden window is left as it is.
    if (isVisible()) {
        confirm();
    }
}

void TextInputDialog::done(int result) {
    // Captured here, while the input area still exists; any ending that did not go through confirm
    // stores the empty text.
    resultText_ = confirmed_ ? inputText() : std::string();
    QDialog::done(result);
}

}  // namespace codelark::dialogs
