/*
 * Implements FileChooser with a modal QFileDialog. Each choose method picks a parent, which is the
 * active window or else the fallback. It then runs the dialog with an accept mode and a file mode,
 * and turns the selected names into paths through UTF-16. qtFileFilter parses the program's filter
 * into name and pattern entries and rejoins them in Qt's "name (pattern);;" form.
 */
#include "dialogs/widgets/file_dialog_chooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "dialogs/widgets/qt_text.h"

namespace codelark::dialogs {

namespace {

std::filesystem::path toPath(const QString& name) {
    // Built from UTF-16, so no narrow code page stands between Qt's file name and the path's
    // native form.
    return std::filesystem::path(name.toStdU16String());
}

QWidget* parentFor(QWidget* fallback) {
    // The active window is preferred, so a dialog opened from another dialog appears over that
    // dialog. The fallback is a QPointer: it reads null once its widget is gone, and the dialog
    // then has no parent.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : fallback;
}

std::vector<std::filesystem::path> run(QWidget* parent, std::string_view title,
                                       std::string_view filter, std::string_view defaultSuffix,
                                       QFileDialog::AcceptMode acceptMode,
                                       QFileDialog::FileMode fileMode) {
    QFileDialog dialog(parent, toQString(title));
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    dialog.setNameFilter(qtFileFilter(filter));
    if (!defaultSuffix.empty()) {
        dialog.setDefaultSuffix(toQString(defaultSuffix));
    }
    std::vector<std::filesystem::path> paths;
    // A cancelled or closed dialog gives an empty list; the single-file methods turn that into
    // nullopt.
    if (dialog.exec() != QDialog::Accepted) {
        return paths;
    }
    for (const QString& name : dialog.selectedFiles()) {
        paths.push_back(toPath(name));
    }
    return paths;
}

}  // namespace

QString qtFileFilter(std::string_view filter) {
    QStringList parts;
    for (const FileFilterEntry& entry : parseFileFilter(filter)) {
        QString name = toQString(entry.name);
        // Line breaks are removed before the suffix test, so a name with a break in it can still
        // be recognised as ending in its pattern.
        name.remove(QLatin1Char('\r'));
        name.remove(QLatin1Char('\n'));
        const QString pattern = toQString(entry.pattern);
        // Example: an entry named "Text(*.txt)" with pattern "*.txt" already ends in "(*.txt)" and
        // shows unchanged. An entry named "Text" becomes "Text (*.txt)".
        const QString suffix = QLatin1Char('(') + pattern + QLatin1Char(')');
        // A name that already ends in its pattern shows as it is.
        parts << (name.endsWith(suffix) ? name : name + QLatin1Char(' ') + suffix);
    }
    return parts.join(QStringLiteral(";;"));
}

FileDialogChooser::FileDialogChooser(QWidget* fallbackParent) : fallbackParent_(fallbackParent) {}

std::optional<std::filesystem::path> FileDialogChooser::chooseOpenFile(
    std::string_view title, std::string_view filter, std::string_view defaultSuffix) {
    auto paths = run(parentFor(fallbackParent_), title, filter, defaultSuffix,
                     QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    if (paths.empty()) {
        return std::nullopt;
    }
    // Only the first selected name is used.
    return paths.front();
}

std::vector<std::filesystem::path> FileDialogChooser::chooseOpenFiles(std::string_view title,
                                                                      std::string_view filter) {
    return run(parentFor(fallbackParent_), title, filter, {}, QFileDialog::AcceptOpen,
               QFileDialog::ExistingFiles);
}

std::optional<std::filesystem::path> FileDialogChooser::chooseSaveFile(
    std::string_view title, std::string_view filter, std::string_view defaultSuffix) {
    auto paths = run(parentFor(fallbackParent_), title, filter, defaultSuffix,
                     QFileDialog::AcceptSave, QFileDialog::AnyFile);
    if (paths.empty()) {
        return std::nullopt;
    }
    return paths.front();
}

}  // namespace codelark::dialogs
