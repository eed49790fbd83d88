#include <QApplication>
#include <QDir>

#include "app/main_window.h"
#include "app/page_view.h"
#include "app/platform.h"
#include "app/program_location.h"
#include "app/single_instance.h"

int main(int argc, char* argv[]) {
    using namespace codelark::app;

    if (runningAsSuperuser() && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        // The web engine's sandbox refuses to run as root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    PageView::registerScheme();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Codelark"));
    QApplication::setOrganizationName(QStringLiteral("Codelark"));
    QApplication::setApplicationVersion(QStringLiteral("1.4"));
    // The window may be hidden behind the tray icon when it is closed; its own signal ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    MainWindowOptions options;
    options.paths = locateProgramFiles();

    SingleInstance instance(QString::fromStdU16String(options.paths.lockPath.u16string()));
    if (!instance.acquire()) {
        instance.notifyRunning();
        return 0;
    }

    MainWindow window(std::move(options));
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     &MainWindow::bringToFront);
    QObject::connect(&window, &MainWindow::closed, &app, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}
