#pragma once
// The status bar "状态条": three text parts of settable widths, part 0 with an icon.

#include <QWidget>
#include <array>
#include <cstddef>

class QLabel;
class QProgressBar;

namespace codelark::app {

class ImageList;

class StatusStrip final : public QWidget {
    Q_OBJECT

public:
    StatusStrip(const ImageList& images, QWidget* parent = nullptr);

    void setText(int part, const QString& text);
    QString text(int part) const;
    void setIcon(int image);
    int icon() const { return image_; }
    void setWidths(const std::array<int, 3>& widths);
    int partWidth(int part) const;
    /// A bar after the parts with the share of a long command done; hidden by clearProgress.
    void setProgress(std::size_t done, std::size_t total);
    void clearProgress();
    bool progressShown() const;

    QSize sizeHint() const override;

private:
    int neededWidth(std::size_t part) const;

    const ImageList& images_;
    std::array<QWidget*, 3> parts_{};
    std::array<QLabel*, 3> texts_{};
    std::array<QString, 3> values_;
    QLabel* iconLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    int image_ = -1;
};

}  // namespace codelark::app
