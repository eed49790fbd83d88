#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "app/main_window.h"
#include "app/page_view.h"
#include "app/platform.h"
#include "app/program_location.h"
#include "app/qt_translations.h"
#include "app/single_instance.h"
#include "app/startup/library_preload.h"
#include "app/startup_progress_window.h"
#include "library/store_file_lock.h"

namespace {

using namespace codelark::app;

// What must not outlive a start that Qt ends at once with a fatal message (no display to
// connect to): it is released before Qt aborts the process.
std::function<void()>& releaseOnFatal() {
    static std::function<void()> release;
    return release;
}

QtMessageHandler qtHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qtHandler != nullptr) {
        qtHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    if (type == QtFatalMsg && releaseOnFatal()) {
        const std::function<void()> release = std::exchange(releaseOnFatal(), nullptr);
        release();
        std::fputs(
            "Codelark 无法启动：没有可以显示窗口的图形界面（请检查 DISPLAY 或 "
            "WAYLAND_DISPLAY）。\n",
            stderr);
    }
}

// Where the files are, and whether this process may use them, are settled before the window
// system starts, so that the library can load meanwhile.
int run(int argc, char* argv[]) {
    std::filesystem::path programDirectory = executableDirectory();
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<LibraryPreloader> preloader;
    ProgramPaths paths;
    const auto lockIn = [&](const std::filesystem::path& directory) {
        paths = locateProgramFiles(directory);
        instance =
            std::make_unique<SingleInstance>(QString::fromStdU16String(paths.lockPath.u16string()));
        // The lock file may have been deleted under a running program: its lock on the store
        // itself still tells.
        return instance->lock() && (paths.readOnly || !codelark::storeFileInUse(paths.storePath));
    };
    bool first = true;
    if (!programDirectory.empty()) {
        first = lockIn(programDirectory);
        if (first) {
            preloader = std::make_unique<LibraryPreloader>(paths);
        }
    }

    // The copy under way finishes (its temporary file never stays), the store closes and the
    // lock file goes.
    releaseOnFatal() = [&preloader, &instance] {
        preloader.reset();
        instance.reset();
    };
    qtHandler = qInstallMessageHandler(handleMessage);
    QApplication app(argc, argv);
    releaseOnFatal() = nullptr;
    installQtChineseTranslations(app);
    if (programDirectory.empty()) {
        first =
            lockIn(std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
    }
    if (!first) {
        instance->notifyRunning();
        return 0;
    }
    instance->listen();
    if (!preloader) {
        preloader = std::make_unique<LibraryPreloader>(paths);
    }
    {
        // The copy of a large library takes seconds; the main window comes once it is done.
        StartupProgressWindow progressWindow;
        preloader->progress().showUntilFinished(progressWindow);
    }

    MainWindowOptions options;
    options.paths = paths;
    options.preloader = std::move(preloader);
    MainWindow window(std::move(options));
    QObject::connect(instance.get(), &SingleInstance::activationRequested, &window,
                     &MainWindow::bringToFront);
    QObject::connect(&window, &MainWindow::closed, &app, &QCoreApplication::quit);
    // Asked to stop by the system, or the desktop session ending: closed as the user closes it.
    watchStopSignals(&window, [&window] { window.closeWhenIdle(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.closeWhenIdle(); });
    // The window system's library ends the process itself when its connection breaks.
    runBeforeExit([&window, &instance] {
        window.closeDownNow();
        instance.reset();
    });
    window.show();
    const int code = QApplication::exec();
    runBeforeExit({});
    return code;
}

// The two questions a program answers without starting: no window, no library, no lock.
bool answeredWithoutWindow(int argc, char* argv[]) {
    if (argc != 2) {
        return false;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("Codelark %s\n", CODELARK_VERSION);
    } else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf(
            "usage: Codelark [--help | --version]\n"
            "Starts Codelark, the library of Easy Language code snippets. The library, its\n"
            "start-up copies and the settings live beside the program (a portable folder) or,\n"
            "for an installed program, in the user's data folder (~/.local/share/Codelark).\n"
            "  --help     print this text and exit\n"
            "  --version  print the version and exit\n"
            "See codelark-cli --help for the command line.\n");
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (answeredWithoutWindow(argc, argv)) {
        return 0;
    }
    if (runningAsSuperuser() && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        // The web engine's sandbox refuses to run as root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setApplicationName(QStringLiteral("Codelark"));
    QCoreApplication::setOrganizationName(QStringLiteral("Codelark"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CODELARK_VERSION));
    // The window may be hidden behind the tray icon when it is closed; its own signal ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    PageView::registerScheme();
    return run(argc, argv);
}
