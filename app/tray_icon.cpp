/*
 * Wraps a system tray icon that emits toggleRequested on a click and closeRequested on a context
 * activation. When no tray is available, tray_ stays null and nothing is shown.
 */
#include "app/tray_icon.h"

namespace codelark::app {

TrayIcon::TrayIcon(const QIcon& icon, const QString& tip, QObject* parent) : QObject(parent) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setToolTip(tip);
    connect(tray_, &QSystemTrayIcon::activated, this, &TrayIcon::activate);
    tray_->show();
}

void TrayIcon::activate(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            emit toggleRequested();
            break;
        case QSystemTrayIcon::Context:
            emit closeRequested();
            break;
        default:  // a double click does nothing
            break;
    }
}

}  // namespace codelark::app
