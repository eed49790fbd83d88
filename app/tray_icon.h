#pragma once
// The notification-area icon: a left click hides or shows the main window, a right click (or
// the context-menu key) closes it. Without a notification area the program runs without one.

#include <QObject>
#include <QSystemTrayIcon>

namespace codelark::app {

class TrayIcon final : public QObject {
    Q_OBJECT

public:
    TrayIcon(const QIcon& icon, const QString& tip, QObject* parent = nullptr);

    /// False where the desktop has no notification area.
    bool isShown() const { return tray_ != nullptr && tray_->isVisible(); }

    /// What an activation does; public so that tests can drive it.
    void activate(QSystemTrayIcon::ActivationReason reason);

signals:
    void toggleRequested();
    void closeRequested();

private:
    QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace codelark::app
