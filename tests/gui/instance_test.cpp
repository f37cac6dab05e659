// One instance per user: a second start, as a real process, brings the first
// forward and ends at once; a socket left by a killed instance does not block
// a new start; raise requests are answered while a modal box is open.  The
// socket lies in the user's private runtime folder, one of the test's own.
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "app/instance_guard.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

constexpr int kStartDeadlineMs = 30000;  // generous: only a hang fails

// Sends one raise request; the count the instance answers, or -1 when none listens.
int AskRaise(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000)) return -1;
    socket.write("raise\n");
    socket.flush();
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(5000)) return -1;
    const QByteArray line = socket.readLine().trimmed();
    if (!line.startsWith("raised ")) return -1;
    return line.mid(7).toInt();
}

// The first answer of an instance that is starting up.
int AskRaiseWhenUp(const QString& name, QProcess& process) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartDeadlineMs && process.state() == QProcess::Running) {
        const int count = AskRaise(name);
        if (count >= 0) return count;
        QTest::qWait(50);
    }
    return -1;
}

// A runtime folder of the test's own, private as the program wants it.
QString RuntimeFolder(const QString& workFolder) {
    const QString folder = workFolder + "/run";
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString SocketOf(const QString& workFolder, const QString& user) {
    return RuntimeFolder(workFolder) + "/wendrastoke-" + user;
}

class Instance {
public:
    Instance(const QString& user, const QString& folder) : socketName_(SocketOf(folder, user)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("USER", user);
        env.insert("XDG_RUNTIME_DIR", RuntimeFolder(folder));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setProgram(QUORVEX_APP_PATH);
        process.setArguments({"--simulate", "2"});
    }
    ~Instance() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
            QLocalServer::removeServer(socketName_);  // a killed instance leaves its socket behind
        }
    }
    QProcess process;

private:
    QString socketName_;
};

}  // namespace

class InstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartRaisesFirstAndEnds();
    void staleSocketDoesNotBlock();
    void raiseWhileModalBoxAndMinimised();
};

void InstanceTest::secondStartRaisesFirstAndEnds() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const QString user = QString("qvtest%1a").arg(QCoreApplication::applicationPid());
    const QString name = SocketOf(folder.Path(), user);
    Instance first(user, folder.Path());
    first.process.start();
    QVERIFY(first.process.waitForStarted());
    QCOMPARE(AskRaiseWhenUp(name, first.process), 1);

    Instance second(user, folder.Path());
    second.process.start();
    QVERIFY(second.process.waitForFinished(kStartDeadlineMs));
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 0);
    QCOMPARE(second.process.readAllStandardOutput(), QByteArray());

    // The second start made the first's second raise request; the first still runs.
    QCOMPARE(first.process.state(), QProcess::Running);
    QCOMPARE(AskRaise(name), 3);
}

void InstanceTest::staleSocketDoesNotBlock() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const QString user = QString("qvtest%1b").arg(QCoreApplication::applicationPid());
    const QString name = SocketOf(folder.Path(), user);
    {
        Instance crashed(user, folder.Path());
        crashed.process.start();
        QVERIFY(crashed.process.waitForStarted());
        QCOMPARE(AskRaiseWhenUp(name, crashed.process), 1);
        crashed.process.kill();  // no clean-up: its socket file stays behind
        QVERIFY(crashed.process.waitForFinished(kStartDeadlineMs));
    }
    QCOMPARE(AskRaise(name), -1);
    Instance fresh(user, folder.Path());
    fresh.process.start();
    QVERIFY(fresh.process.waitForStarted());
    QCOMPARE(AskRaiseWhenUp(name, fresh.process), 1);  // a new instance, listening
    QCOMPARE(fresh.process.state(), QProcess::Running);
}

void InstanceTest::raiseWhileModalBoxAndMinimised() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const QString name = SocketOf(folder.Path(), QString("qvtest%1c").arg(QCoreApplication::applicationPid()));
    test::DialogRig rig({}, name);
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    rig.dialog->showMinimized();
    QMessageBox box(QMessageBox::Warning, "busy", "a modal box", QMessageBox::Ok, rig.dialog.get());
    QLocalSocket socket;
    QByteArray reply;
    QTimer::singleShot(0, &box, [&] {
        socket.connectToServer(name);
        socket.write("raise\n");
        QTRY_VERIFY_WITH_TIMEOUT(socket.canReadLine(), kStartDeadlineMs);
        reply = socket.readLine();
        box.done(0);
    });
    QTimer::singleShot(kStartDeadlineMs * 2, &box, [&] { box.done(0); });  // never hang
    box.exec();
    QCOMPARE(reply, QByteArray("raised 1\n"));
    QCOMPARE(rig.dialog->RaiseRequests(), 1);
    QVERIFY(!(rig.dialog->windowState() & Qt::WindowMinimized));
    QVERIFY(rig.dialog->isVisible());
}

QTEST_MAIN(InstanceTest)
#include "instance_test.moc"
