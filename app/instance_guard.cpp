#include "app/instance_guard.h"

#include <QLocalSocket>
#include <QRegularExpression>

#include "app/app_settings.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quorvex::app {
namespace {

// Bytes of the request and the answer on the instance socket.
constexpr char kRaiseRequest[] = "raise\n";     // new start -> running instance
constexpr char kRaisedReply[] = "raised ";      // running instance -> new start, then the count
constexpr int kConnectWaitMs = 1000;
constexpr int kReplyWaitMs = 2000;

QString UserName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (user.isEmpty()) user = QString::number(::getuid());
#endif
    if (user.isEmpty()) user = "user";
    // Keep the socket name a plain file name.
    return user.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
}

}  // namespace

InstanceGuard::InstanceGuard(QObject* parent) : QObject(parent) {
    // Only the same user may ask us to come forward.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceGuard::OnConnection);
}

QString InstanceGuard::ServerName() { return QString(kInstanceMarker) + "-" + UserName(); }

bool InstanceGuard::AskRunningInstance(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs)) return false;
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kConnectWaitMs);
    // The answer only confirms; the new start ends either way.
    socket.waitForReadyRead(kReplyWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool InstanceGuard::Listen(const QString& name) {
    if (server_.listen(name)) return true;
    // Nobody answered before we got here, so a socket of this name is stale.
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void InstanceGuard::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(64);
                if (line != kRaiseRequest) continue;
                ++raiseRequests_;
                emit raiseRequested();
                socket->write(kRaisedReply + QByteArray::number(raiseRequests_) + "\n");
                socket->flush();
            }
            // A peer that sends a long line without a break is not ours.
            if (socket->bytesAvailable() > 64) socket->abort();
        });
    }
}

}  // namespace quorvex::app
