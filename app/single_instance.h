#pragma once
// One running program per program directory. The first start holds a lock file there and
// listens on a local socket; a later start on the same directory finds the lock, asks the
// running program to come to the front, and exits without writing anything. A lock left by a
// killed process is taken over. The socket lives where only the user can create names, and
// each end talks only to a process of the same user: another user on the machine can neither
// stand in for the running program nor call it to the front.

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

namespace codelark::app {

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    /// `lockPath`: the lock file; the socket's name is derived from it.
    explicit SingleInstance(const QString& lockPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Takes the lock and starts listening; false when another live process holds it.
    bool acquire() { return lock() && listen(); }
    /// The two halves: the lock needs no application object, listening does.
    bool lock();
    bool listen();
    /// Asks the process that holds the lock to show its window; false when it cannot be reached.
    bool notifyRunning(int timeoutMs = 3000);

    /// The socket of the program that holds `lockPath`: a path in the user's private folder
    /// (a pipe's name where sockets are not files); empty when there is no private folder, and
    /// then the two starts do not talk.
    static QString serverNameFor(const QString& lockPath);

signals:
    /// Another start asked this program to come to the front.
    void activationRequested();

private:
    QString lockPath_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace codelark::app
