#pragma once
// FileChooser on the platform's file dialogs.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "dialogs/file_chooser.h"

namespace codelark::dialogs {

/// The filter in the form QFileDialog takes ("name (pattern);;..."). Line breaks are dropped from
/// the names, since QFileDialog cannot read its patterns behind one.
QString qtFileFilter(std::string_view filter);

class FileDialogChooser final : public FileChooser {
public:
    /// Dialogs open over the active window, or over `fallbackParent` when there is none.
    explicit FileDialogChooser(QWidget* fallbackParent = nullptr);

    std::optional<std::filesystem::path> chooseOpenFile(std::string_view title,
                                                        std::string_view filter,
                                                        std::string_view defaultSuffix) override;
    std::vector<std::filesystem::path> chooseOpenFiles(std::string_view title,
                                                       std::string_view filter) override;
    std::optional<std::filesystem::path> chooseSaveFile(std::string_view title,
                                                        std::string_view filter,
                                                        std::string_view defaultSuffix) override;

private:
    QPointer<QWidget> fallbackParent_;
};

}  // namespace codelark::dialogs
