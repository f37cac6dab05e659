// At most one running instance per user: the running one listens on a local
// socket; a new start asks it to come to the front and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quorvex::app {

class InstanceGuard final : public QObject {
    Q_OBJECT
public:
    explicit InstanceGuard(QObject* parent = nullptr);

    // The socket name of this user's instance: the marker, '-', the user name.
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
    void OnConnection();

    QLocalServer server_;
    int raiseRequests_ = 0;
};

}  // namespace quorvex::app
