// One running program per program directory.

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/single_instance.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

namespace {

namespace fs = std::filesystem;

// An environment variable set for the life of the object, then put back as it was.
class ScopedVariable final {
public:
    // Saves whether `name` was set and its value before changing it; a null `value` unsets the
    // variable, so a case can run with it absent.
    ScopedVariable(const char* name, const std::string* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value != nullptr) {
            qputenv(name, QByteArray::fromStdString(*value));
        } else {
            qunsetenv(name);
        }
    }
    // `had_` tells an empty but set variable apart from an unset one, so each is put back as it
    // was.
    ~ScopedVariable() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    // Copying is deleted, because two objects would each put the variable back.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Not owned; the string literals passed in outlive every object.
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

// Tests of SingleInstance on lock files in temporary folders; each slot makes its own.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    // The first holder of the lock gets activationRequested when a second start, refused the lock,
    // calls notifyRunning; QTRY_COMPARE spins the event loop until the signal arrives.
    void secondStartAsksTheFirstToComeForward() {
        codelark::testing::TempDir dir;
        const QString lock = QString::fromStdString((dir / "Codelark.lock").string());
        SingleInstance first(lock);
        QVERIFY(first.acquire());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        SingleInstance second(lock);
        QVERIFY(!second.acquire());
        QVERIFY(second.notifyRunning());
        QTRY_COMPARE(asked.count(), 1);
    }

    // Two lock files in different folders: both are acquired, and their server names differ, so
    // they never share a socket name.
    void otherDirectoriesDoNotMeet() {
        codelark::testing::TempDir a;
        codelark::testing::TempDir b;
        SingleInstance first(QString::fromStdString((a / "Codelark.lock").string()));
        SingleInstance second(QString::fromStdString((b / "Codelark.lock").string()));
        QVERIFY(first.acquire());
        QVERIFY(second.acquire());
        QVERIFY(SingleInstance::serverNameFor(QString::fromStdString((a / "x").string())) !=
                SingleInstance::serverNameFor(QString::fromStdString((b / "x").string())));
    }

    void lockOfAKilledProcessIsTakenOver() {
        codelark::testing::TempDir dir;
        const QString lock = QString::fromStdString((dir / "Codelark.lock").string());
        // A process killed while it held the lock leaves the lock behind.
        QProcess killed;
        // A process that is started, then killed and reaped, gives a pid whose process is gone.
        killed.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(killed.waitForStarted());
        const qint64 pid = killed.processId();
        killed.kill();
        QVERIFY(killed.waitForFinished());
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The lock is written with that pid, a program name and this host, one per line, so it
        // looks held by a process that has died.
        file.write(QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n");
        file.close();

        SingleInstance next(lock);
        // acquire must take such a lock over rather than refuse it.
        QVERIFY(next.acquire());
    }

    void socketLivesWhereOnlyTheUserCreatesNames() {
        // The runtime folder is taken only when it is a folder of the user's own that nobody
        // else may enter; otherwise a 0700 folder of the user's own in the temporary folder,
        // and no socket at all when that name is held by a folder that is open, a link, or
        // someone else's: the lock alone then keeps a second program off.
        enum class Expect { Runtime, Fallback, None };
        // `runtime` sets up the base folder and returns the XDG_RUNTIME_DIR value;
        // `prepareFallback` shapes the fallback folder before the name is asked for; `needsRoot`
        // marks cases that can only run as the superuser.
        struct Case {
            const char* what;
            std::function<std::string(const fs::path& base)> runtime;  // "-" to unset
            std::function<void(const fs::path& fallback)> prepareFallback;
            Expect expect;
            bool needsRoot;
        };
        // Makes base/run with mode exactly 0700, since replace drops any other bits; this is the
        // one runtime folder expected to be used.
        const auto privateFolder = [](const fs::path& base) {
            fs::create_directory(base / "run");
            fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);
            return (base / "run").string();
        };
        const auto nothing = [](const fs::path&) {};
        const Case cases[] = {
            {"private runtime folder", privateFolder, nothing, Expect::Runtime, false},
            {"runtime folder open to others",
             [&](const fs::path& base) {
                 // The same folder with group and others given read and search, mode 0755, is no
                 // longer private, so the fallback is used.
                 const std::string run = privateFolder(base);
                 fs::permissions(run, fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
                 return run;
             },
             nothing, Expect::Fallback, false},
            {"runtime folder is a link",
             [&](const fs::path& base) {
                 // A link to a private folder is still refused as the runtime folder.
                 fs::create_directory_symlink(privateFolder(base), base / "link");
                 return (base / "link").string();
             },
             nothing, Expect::Fallback, false},
            {"relative runtime folder", [](const fs::path&) { return std::string("run"); }, nothing,
             Expect::Fallback, false},
            {"no runtime folder", [](const fs::path&) { return std::string("-"); }, nothing,
             Expect::Fallback, false},
            {"fallback folder open to others", [](const fs::path&) { return std::string("-"); },
             [](const fs::path& fallback) {
                 // With mode 0777 on the fallback, there is no socket at all.
                 fs::create_directory(fallback);
                 fs::permissions(fallback, fs::perms::all);
             },
             Expect::None, false},
            {"fallback folder is a link to a private one",
             [](const fs::path&) { return std::string("-"); },
             [](const fs::path& fallback) {
                 // The real folder is private and the user's, yet the fallback name is a link to
                 // it, so there is no socket.
                 fs::create_directory(fallback.string() + "-real");
                 fs::permissions(fallback.string() + "-real", fs::perms::owner_all,
                                 fs::perm_options::replace);
                 fs::create_directory_symlink(fallback.string() + "-real", fallback);
             },
             Expect::None, false},
            {"fallback folder made first by another user",
             [](const fs::path&) { return std::string("-"); },
             [](const fs::path& fallback) {
                 fs::create_directory(fallback);
                 fs::permissions(fallback, fs::perms::owner_all, fs::perm_options::replace);
                 // Handing the folder to another uid needs the superuser, hence needsRoot.
                 QVERIFY(::chown(fallback.c_str(), 65534, 65534) == 0);
             },
             Expect::None, true},
        };
        // Each case gets fresh folders and its own environment; cases that need root are skipped
        // with a note when not run as the superuser.
        for (const Case& c : cases) {
            if (c.needsRoot && ::geteuid() != 0) {
                qInfo("%s: skipped, needs root", c.what);
                continue;
            }
            codelark::testing::TempDir base;
            codelark::testing::TempDir program;
            const fs::path temporary = base / "tmp";
            fs::create_directory(temporary);
            const std::string runtime = c.runtime(base.path());
            // The fallback name is TMPDIR/codelark-<effective uid>, as the expected names below
            // assume.
            const fs::path fallback = temporary / ("codelark-" + std::to_string(::geteuid()));
            c.prepareFallback(fallback);
            const std::string temporaryText = temporary.string();
            // Set after the folders are prepared and put back at the end of each iteration, so
            // serverNameFor sees only this case's variables.
            ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime == "-" ? nullptr : &runtime);
            ScopedVariable temporaryVariable("TMPDIR", &temporaryText);

            const QString lock = QString::fromStdString((program / "Codelark.lock").string());
            const QString name = SingleInstance::serverNameFor(lock);
            const fs::path expectedFolder =
                c.expect == Expect::Runtime ? fs::path(runtime) : fallback;
            if (c.expect == Expect::None) {
                QVERIFY2(name.isEmpty(), c.what);
            } else {
                QVERIFY2(name.startsWith(QString::fromStdString(expectedFolder.string()) +
                                         QStringLiteral("/codelark-")),
                         qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + name));
                // lstat does not follow a link, so the folder itself must be a real folder of mode
                // 0700 owned by this user.
                struct stat folder {};
                QVERIFY2(::lstat(expectedFolder.c_str(), &folder) == 0 &&
                             (folder.st_mode & 0777) == 0700 && folder.st_uid == ::geteuid(),
                         c.what);
            }

            // Whatever becomes of the socket, the lock alone keeps the second start from
            // acquiring.
            SingleInstance first(lock);
            QVERIFY2(first.acquire(), c.what);
            QSignalSpy asked(&first, &SingleInstance::activationRequested);
            SingleInstance second(lock);
            QVERIFY2(!second.acquire(), c.what);
            if (c.expect == Expect::None) {
                // With no socket, notifyRunning(300) fails and nobody is asked to come forward.
                QVERIFY2(!second.notifyRunning(300), c.what);
                // Nothing was put into the folder that is not the user's own.
                QVERIFY2(
                    !fs::exists(fallback) || fs::is_symlink(fallback) || fs::is_empty(fallback),
                    c.what);
            } else {
                // The socket file exists at the name, and the notice reaches the first program
                // exactly once.
                QVERIFY2(fs::exists(name.toStdString()), c.what);
                QVERIFY2(second.notifyRunning(), c.what);
                QTRY_COMPARE(asked.count(), 1);
            }
            if (c.needsRoot) {
                // The temporary folder goes with `base`, whatever its owner.
                QVERIFY(::chown(fallback.c_str(), ::geteuid(), ::getegid()) == 0);
            }
        }
    }

    // With no first program at the lock, notifyRunning(300) returns false.
    void nobodyListeningIsReported() {
        codelark::testing::TempDir dir;
        SingleInstance lonely(QString::fromStdString((dir / "Codelark.lock").string()));
        QVERIFY(!lonely.notifyRunning(300));
    }
};

}  // namespace codelark::app

// Entry point for these slots; the moc file included below holds the code that Q_OBJECT needs.
CODELARK_QTEST_MAIN(codelark::app::SingleInstanceTest)
#include "single_instance_qtest.moc"
