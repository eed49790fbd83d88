#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "app/platform.h"

namespace codelark::app {

namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");

}  // namespace

SingleInstance::SingleInstance(const QString& lockPath, QObject* parent)
    : QObject(parent), lockPath_(lockPath), lock_(lockPath) {
    // Never stale by age: only a lock whose process is gone is taken over.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& lockPath) {
    const QString canonical = QFileInfo(lockPath).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("codelark-") + QString::fromLatin1(hash);
#if defined(Q_OS_WIN)
    return name;
#else
    // A name in the shared temporary folder could be taken by anyone before the program starts.
    const std::filesystem::path directory = privateSocketDirectory();
    if (directory.empty()) {
        return {};
    }
    return QString::fromStdU16String(directory.u16string()) + QLatin1Char('/') + name;
#endif
}

bool SingleInstance::lock() {
    return lock_.isLocked() || lock_.tryLock(0);
}

bool SingleInstance::listen() {
    if (!lock_.isLocked()) {
        return false;
    }
    if (server_ != nullptr) {
        return true;
    }
    const QString name = serverNameFor(lockPath_);
    if (name.isEmpty()) {
        return true;  // the lock alone keeps a second program off; it cannot call this one
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed run: the lock says it is ours now.
    QLocalServer::removeServer(name);
    server_->listen(name);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->readAll().startsWith(kShowRequest.trimmed())) {
                    emit activationRequested();
                }
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

bool SingleInstance::notifyRunning(int timeoutMs) {
    const QString name = serverNameFor(lockPath_);
    if (name.isEmpty()) {
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    // The running program may still be starting: it listens right after taking the lock.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(200)) {
            if (!peerIsThisUser(socket.socketDescriptor())) {
                return false;  // not the program of this user: it is told nothing
            }
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
}

}  // namespace codelark::app
