// At most one running instance per user: the running one listens on a local
// socket; a new start asks it to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace quorvex::app {

class InstanceGuard final : public QObject {
    Q_OBJECT
public:
    explicit InstanceGuard(QObject* parent = nullptr);
    ~InstanceGuard() override;

    // The socket of this user's instance: the marker, '-', the user name, in
    // a folder only this user may enter (POSIX), or a pipe name (Windows).
    static QString ServerName();
    // Asks a running instance listening on name to restore and raise its
    // window.  True when one answered the connection; false when none runs
    // (no socket, or a stale one left by a crashed instance).
    static bool AskRunningInstance(const QString& name);

    // Starts listening on name; a stale socket of that name is removed first.
    // False when the socket cannot be set up (the tool then runs unguarded).
    bool Listen(const QString& name);
    // Raise requests answered so far.
    int RaiseRequests() const { return raiseRequests_; }

signals:
    void raiseRequested();

private:
    struct Listener;
    // A request line from a later start: true when it asked to raise, with
    // the reply to send.
    bool Answer(const QByteArray& line, QByteArray& reply);

    std::unique_ptr<Listener> listener_;
    int raiseRequests_ = 0;
};

// Bytes of the request and the answer on the instance socket.
inline constexpr char kRaiseRequest[] = "raise\n";  // new start -> running instance
inline constexpr char kRaisedReply[] = "raised ";   // running instance -> new start, then the count
inline constexpr int kMaxRequestLine = 64;          // a longer line is no request of ours

// The user's name as a plain file name.
QString InstanceUserName();

}  // namespace quorvex::app
