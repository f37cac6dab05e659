/*
 * Supplies the user part of the socket name and the answer to a raise request.
 */
#include "app/instance_guard.h"

#include <QRegularExpression>

#include "app/app_settings.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quorvex::app {

QString InstanceUserName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (user.isEmpty()) user = QString::number(::getuid());
#endif
    if (user.isEmpty()) user = "user";
    // "DOM\ann b" becomes "DOM_ann_b", so no path separator gets into the name.
    return user.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
}

// line includes its line break; the first reply is "raised 1\n".
bool InstanceGuard::Answer(const QByteArray& line, QByteArray& reply) {
    if (line != kRaiseRequest) return false;
    ++raiseRequests_;
    emit raiseRequested();
    reply = kRaisedReply + QByteArray::number(raiseRequests_) + "\n";
    return true;
}

}  // namespace quorvex::app
