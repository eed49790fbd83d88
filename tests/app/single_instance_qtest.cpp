// One running program per program directory.

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>

#include "app/single_instance.h"
#include "tests/app/window_fixture.h"

namespace codelark::app {

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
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
        killed.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(killed.waitForStarted());
        const qint64 pid = killed.processId();
        killed.kill();
        QVERIFY(killed.waitForFinished());
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n");
        file.close();

        SingleInstance next(lock);
        QVERIFY(next.acquire());
    }

    void nobodyListeningIsReported() {
        codelark::testing::TempDir dir;
        SingleInstance lonely(QString::fromStdString((dir / "Codelark.lock").string()));
        QVERIFY(!lonely.notifyRunning(300));
    }
};

}  // namespace codelark::app

CODELARK_QTEST_MAIN(codelark::app::SingleInstanceTest)
#include "single_instance_qtest.moc"
