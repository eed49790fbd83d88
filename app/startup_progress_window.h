#pragma once
// A small window of its own for the start-up copy of a large library, which runs before the
// main window exists: it appears only when the copy takes longer than half a second.

#include <QElapsedTimer>
#include <QWidget>

#include "library/progress_display.h"

class QProgressBar;

namespace codelark::app {

class StartupProgressWindow final : public QWidget, public ProgressDisplay {
    Q_OBJECT

public:
    StartupProgressWindow();
    ~StartupProgressWindow() override;

    void setBusy(bool busy) override;
    void keepResponsive() override;
    void showProgress(std::size_t done, std::size_t total) override;

    /// The share shown (0..100), for tests.
    int shownShare() const;

protected:
    /// The start cannot be cancelled: the library opens once its copy is whole.
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_ = nullptr;
    QElapsedTimer busySince_;
    bool busy_ = false;
};

}  // namespace codelark::app
