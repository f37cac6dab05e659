// The instance socket on POSIX systems: a Unix-domain socket in the user's
// private runtime folder, watched by the event loop.  No Qt Network: it and
// the Kerberos and proxy libraries it pulls in cost every start-up.
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstring>
#include <map>

#include "app/app_settings.h"
#include "app/instance_guard.h"
#include "base/private_runtime_folder.h"

namespace quorvex::app {
namespace {

// The longest a new start waits for the running instance's answer.
constexpr int kReplyWaitMs = 2000;

// Fills address from a path. The test uses >= to keep one byte for the closing zero that memset()
// left: where sun_path has 108 bytes, a path of 107 passes and one of 108 is refused. An empty
// name, as ServerName() gives without a folder, is refused too.
bool AddressOf(const QString& name, sockaddr_un& address) {
    const QByteArray path = name.toLocal8Bit();
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// send() may take only part of the bytes, so the loop goes on from where it stopped. An error
// other than an interruption drops the rest without a word. MSG_NOSIGNAL keeps a peer that has
// already gone from ending the program with SIGPIPE.
void SendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += n;
    }
}

}  // namespace

// Owns the listening socket, its file and the accepted connections. An fd of -1 means there is
// nothing to close or unlink.
struct InstanceGuard::Listener {
    struct Peer {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray pending;
    };
    int fd = -1;
    QByteArray path;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int, Peer> peers;

    void Drop(int peer) {
        peers.erase(peer);  // the notifier goes before its descriptor
        ::close(peer);
    }
    ~Listener() {
        while (!peers.empty()) Drop(peers.begin()->first);
        // The notifier must stop watching the descriptor before it is closed.
        notifier.reset();
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.constData());
        }
    }
};

InstanceGuard::InstanceGuard(QObject* parent) : QObject(parent) {}
InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::ServerName() {
    const std::string folder = PrivateRuntimeFolder();
    if (folder.empty()) return {};
    return QString::fromLocal8Bit(folder.c_str()) + "/" + kInstanceMarker + "-" + InstanceUserName();
}

bool InstanceGuard::AskRunningInstance(const QString& name) {
    sockaddr_un address{};
    if (!AddressOf(name, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);  // none listens: no socket, or one a crashed instance left
        return false;
    }
    SendAll(fd, kRaiseRequest);
    // The answer only confirms; the new start ends either way.
    pollfd wait{fd, POLLIN, 0};
    // A timeout or an error here does not change the result: the connection was made, so an
    // instance is running.
    if (::poll(&wait, 1, kReplyWaitMs) > 0) {
        char reply[kMaxRequestLine];
        (void)::recv(fd, reply, sizeof reply, 0);
    }
    ::close(fd);
    return true;
}

// Call this only after AskRunningInstance() has returned false for the same name: a file found in
// the way is unlinked without asking whether someone listens on it.
bool InstanceGuard::Listen(const QString& name) {
    sockaddr_un address{};
    if (!AddressOf(name, address)) return false;
    auto listener = std::make_unique<Listener>();
    // Non-blocking, because the accept loop below runs until no connection is left and would
    // otherwise hang the event loop on its last turn.
    listener->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener->fd < 0) return false;
    const auto* bound = reinterpret_cast<const sockaddr*>(&address);
    if (::bind(listener->fd, bound, sizeof address) != 0) {
        // Nobody answered before we got here, so a socket of this name is stale.
        ::unlink(address.sun_path);
        if (::bind(listener->fd, bound, sizeof address) != 0) {
            ::close(listener->fd);
            // The descriptor is closed already; -1 keeps the destructor from closing it again and
            // from unlinking a path it never bound.
            listener->fd = -1;
            return false;
        }
    }
    // Set as soon as the bind has worked, so that from here on, also when listen() fails, the
    // destructor removes the socket file.
    listener->path = address.sun_path;
    if (::listen(listener->fd, 8) != 0) return false;
    listener->notifier = std::make_unique<QSocketNotifier>(listener->fd, QSocketNotifier::Read);
    // The handlers keep this plain pointer. It stays valid when the unique_ptr moves into
    // listener_, since the Listener itself does not move.
    Listener* l = listener.get();
    connect(l->notifier.get(), &QSocketNotifier::activated, this, [this, l] {
        // One wake-up can stand for several waiting connections; they are taken until accept4()
        // fails.
        for (;;) {
            const int peer = ::accept4(l->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (peer < 0) return;
            Listener::Peer& entry = l->peers[peer];
            entry.notifier = std::make_unique<QSocketNotifier>(peer, QSocketNotifier::Read);
            connect(entry.notifier.get(), &QSocketNotifier::activated, this, [this, l, peer] {
                char bytes[kMaxRequestLine];
                const ssize_t n = ::recv(peer, bytes, sizeof bytes, 0);
                // Nothing to read yet, or interrupted: the peer stays and its notifier fires again
                // when bytes are there.
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
                if (n <= 0) {
                    l->Drop(peer);
                    return;
                }
                // Bytes are gathered per peer because a request may come in pieces: after "rai"
                // nothing happens, and "se\n" completes "raise\n". The break is passed on with the
                // line, as Answer() compares it too. A line that is no raise request is removed
                // without a reply.
                QByteArray& pending = l->peers[peer].pending;
                pending.append(bytes, n);
                for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                    QByteArray reply;
                    if (Answer(pending.left(end + 1), reply)) SendAll(peer, reply);
                    pending.remove(0, end + 1);
                }
                // A peer that sends a long line without a break is not ours.
                if (pending.size() > kMaxRequestLine) l->Drop(peer);
            });
        }
    });
    // Only a listener that is fully set up is kept; the earlier returns destroy theirs and leave
    // listener_ as it was.
    listener_ = std::move(listener);
    return true;
}

}  // namespace quorvex::app
