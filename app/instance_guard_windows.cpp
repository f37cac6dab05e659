// The instance socket on Windows: a local pipe through Qt Network's
// QLocalServer, which Windows programs load anyway.
#include <QLocalServer>
#include <QLocalSocket>

#include "app/app_settings.h"
#include "app/instance_guard.h"

namespace quorvex::app {
namespace {
constexpr int kConnectWaitMs = 1000;
constexpr int kReplyWaitMs = 2000;
}  // namespace

struct InstanceGuard::Listener {
    QLocalServer server;
};

InstanceGuard::InstanceGuard(QObject* parent) : QObject(parent) {}
InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::ServerName() { return QString(kInstanceMarker) + "-" + InstanceUserName(); }

bool InstanceGuard::AskRunningInstance(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs)) return false;
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.waitForReadyRead(kReplyWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool InstanceGuard::Listen(const QString& name) {
    auto listener = std::make_unique<Listener>();
    listener->server.setSocketOptions(QLocalServer::UserAccessOption);  // only the same user
    if (!listener->server.listen(name)) {
        QLocalServer::removeServer(name);
        if (!listener->server.listen(name)) return false;
    }
    QLocalServer* server = &listener->server;
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    QByteArray reply;
                    if (Answer(socket->readLine(kMaxRequestLine), reply)) {
                        socket->write(reply);
                        socket->flush();
                    }
                }
                if (socket->bytesAvailable() > kMaxRequestLine) socket->abort();
            });
        }
    });
    listener_ = std::move(listener);
    return true;
}

}  // namespace quorvex::app
