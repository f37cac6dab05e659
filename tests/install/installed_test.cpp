// The installed programs, run from a folder without language.ini and with a
// home of their own: they find the installed texts and pictures, keep the
// language choice in the per-user copy and never write into the prefix.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kDeadlineMs = 60000;  // generous: only a hang fails
const QString kPrefix = QUORVEX_PREFIX;
const QString kInstalledTexts = kPrefix + "/share/quorvex/language.ini";

// A file that cannot be opened gives the same empty bytes as an empty file, so a caller that
// depends on the content has to check for that itself.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file and reports a short write as failure. QFile creates no folders, so the
// parent folder must exist beforehand.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every file under the prefix with its hash: what a run must leave unchanged.
QMap<QString, QByteArray> PrefixContents() {
    QMap<QString, QByteArray> contents;
    QDir prefix(kPrefix);
    // Folders still to visit, used as a stack in place of recursion. The visiting order does not
    // matter, because the map sorts its entries by relative path.
    QStringList pending{kPrefix};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeLast());
        // Hidden entries count too, so a dot file written by a run is noticed. Without
        // NoDotAndDotDot the walk would climb into the parent folder and never end.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isDir()) {
                pending << entry.filePath();
            } else {
                contents[prefix.relativeFilePath(entry.filePath())] =
                    QCryptographicHash::hash(ReadFile(entry.filePath()), QCryptographicHash::Sha256);
            }
        }
    }
    return contents;
}

// A user: an empty working folder and a home without settings.
struct User {
    // Must stay the first member: the paths below are initialised from it in declaration order.
    // Its destructor deletes the whole tree.
    QTemporaryDir root;
    QString work = root.filePath("work");
    QString home = root.filePath("home");
    // The constructor leaves this file and its folders uncreated, so the first program run for a
    // new User meets a home without settings.
    QString copy = home + "/.config/quorvex/language.ini";

    User() {
        QDir().mkpath(work);
        QDir().mkpath(home);
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        // A value inherited from the tester's session would lead the programs away from this home;
        // without it the XDG default is .config under HOME, where copy points.
        env.remove("XDG_CONFIG_HOME");
        env.insert("XDG_DATA_HOME", root.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
};

struct Run {
    // Stays -1 after a timeout, a crash or a failed start, so a test expecting 0 or 3 cannot pass
    // by accident.
    int exitCode = -1;
    QString out;
    QString err;
};

Run RunCli(const User& user, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(user.Environment());
    process.setWorkingDirectory(user.work);
    process.start(kPrefix + "/bin/quorvex-cli", args);
    Run run;
    if (!process.waitForFinished(kDeadlineMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit; a crash is therefore mapped
    // to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The count a running window answers a raise request with, or -1.
int AskRaise(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    // Nobody listens while the window is still starting; -1 lets the caller try again.
    if (!socket.waitForConnected(1000)) return -1;
    socket.write("raise\n");
    socket.flush();
    // The reply can arrive in pieces, so it is read only once a full line is there. The 5 seconds
    // apply to each wait, not to the whole reply.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(5000)) return -1;
    const QByteArray line = socket.readLine().trimmed();
    // "raised 1" gives 1: the prefix with its space is 7 characters long. Other replies give -1,
    // which the caller takes as no answer yet.
    return line.startsWith("raised ") ? line.mid(7).toInt() : -1;
}

}  // namespace

class InstalledTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void versions();
    void cliFindsTheInstalledTextsFromAnotherFolder();
    void cliReadsTheChoiceFromTheUserCopy();
    void olderUserCopyStillGetsNewTexts();
    void languageFileOptionAndWorkingFolderWin();
    void permissionHintNamesTheInstalledRule();
    void windowStartsFromAnotherFolder();

private:
    QMap<QString, QByteArray> prefixBefore_;
};

void InstalledTest::initTestCase() {
    QVERIFY2(QFile::exists(kPrefix + "/bin/quorvex"), "install_into_prefix did not run");
    // Taken before the tests start a program, as the state that later snapshots are compared with.
    prefixBefore_ = PrefixContents();
}

void InstalledTest::versions() {
    User user;
    const Run cli = RunCli(user, {"--version"});
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(cli.out.trimmed(), QString("quorvex-cli " QUORVEX_VERSION));
    QProcess window;
    window.setProcessEnvironment(user.Environment());
    // RunCli starts only the command-line program, so the window program is run directly, in the
    // same kind of environment.
    window.start(kPrefix + "/bin/quorvex", {"--version"});
    QVERIFY(window.waitForFinished(kDeadlineMs));
    QCOMPARE(window.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(window.readAllStandardOutput()).trimmed(), QString("quorvex " QUORVEX_VERSION));
}

void InstalledTest::cliFindsTheInstalledTextsFromAnotherFolder() {
    User user;
    const Run run = RunCli(user, {"--simulate", "2", "read"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("Brake Force"), qPrintable(run.out + run.err));
    QCOMPARE(ReadFile(user.copy), ReadFile(kInstalledTexts));  // seeded on the first start
    QVERIFY(!QFile::exists(user.work + "/language.ini"));
    QCOMPARE(PrefixContents(), prefixBefore_);
}

void InstalledTest::cliReadsTheChoiceFromTheUserCopy() {
    User user;
    // This run is only there to have the per-user copy created, which the next steps edit.
    QCOMPARE(RunCli(user, {"--simulate", "2", "info"}).exitCode, 0);
    QByteArray copy = ReadFile(user.copy);
    // Without this check a copy lacking the entry would pass through replace() unchanged, and the
    // failure would only show later as a missing Chinese label.
    QVERIFY(copy.contains("lang_sel=0"));
    QVERIFY(WriteFile(user.copy, copy.replace("lang_sel=0", "lang_sel=1")));  // the window's choice
    const Run run = RunCli(user, {"--simulate", "2", "read"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QString::fromUtf8("刹车力度")), qPrintable(run.out + run.err));
    QVERIFY(ReadFile(kInstalledTexts).contains("lang_sel=0"));
    QCOMPARE(PrefixContents(), prefixBefore_);
}

void InstalledTest::olderUserCopyStillGetsNewTexts() {
    User user;
    // User creates the home folder but not .config/quorvex inside it, and WriteFile needs that
    // folder.
    QVERIFY(QDir().mkpath(QFileInfo(user.copy).path()));
    // An older version's copy: one label of its own, the rest of the texts unknown to it.
    QVERIFY(WriteFile(user.copy, "[set]\nlang_sel=0\n[english]\nbrakelab=4.My Brake\n"));
    const Run run = RunCli(user, {"--simulate", "2", "read"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("My Brake"), qPrintable(run.out));
    // This label is not in the user's copy, so it has to come from elsewhere, while "My Brake"
    // above can only come from the copy.
    QVERIFY2(run.out.contains("Drag Brake"), qPrintable(run.out));
    // The run fills the gaps for itself only: the older copy keeps its exact bytes.
    QCOMPARE(ReadFile(user.copy), QByteArray("[set]\nlang_sel=0\n[english]\nbrakelab=4.My Brake\n"));
}

void InstalledTest::languageFileOptionAndWorkingFolderWin() {
    User user;
    QByteArray texts = ReadFile(kInstalledTexts);
    QVERIFY(!texts.isEmpty());
    texts.replace("brakelab=4.Brake Force", "brakelab=4.Own Brake");
    const QString own = user.root.filePath("own");
    QVERIFY(QDir().mkpath(own));
    QVERIFY(WriteFile(own + "/language.ini", texts));
    // The working folder has no language.ini yet, so the changed label can only arrive through the
    // option.
    Run run = RunCli(user, {"--language-file", own + "/language.ini", "--simulate", "2", "read"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("Own Brake"), qPrintable(run.out + run.err));

    QVERIFY(WriteFile(user.work + "/language.ini", texts));  // a folder the user prepared
    // Same texts, now without the option: the file in the working folder alone must bring the
    // changed label.
    run = RunCli(user, {"--simulate", "2", "read"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("Own Brake"), qPrintable(run.out + run.err));
    QVERIFY(!QFile::exists(user.copy));  // no per-user copy was needed
}

void InstalledTest::permissionHintNamesTheInstalledRule() {
    User user;
    const Run run = RunCli(user, {"--simulate", "2", "--sim-fault", "open-fails", "info"});
    QCOMPARE(run.exitCode, 3);
    const QString rule = QDir::cleanPath(kPrefix + "/lib/udev/rules.d/70-quorvex.rules");
    QVERIFY2(run.err.contains(rule + " is in place"), qPrintable(run.err));
    QVERIFY2(run.err.contains("sudo udevadm trigger"), qPrintable(run.err));
}

void InstalledTest::windowStartsFromAnotherFolder() {
    User user;
    // The window's socket lies in the user's private runtime folder.
    const QString runtime = user.root.filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString userName = QString("qvinstalled%1").arg(QCoreApplication::applicationPid());
    const QString name = runtime + "/wendrastoke-" + userName;
    QProcessEnvironment env = user.Environment();
    env.insert("USER", userName);
    env.insert("XDG_RUNTIME_DIR", runtime);
    QProcess window;
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(user.work);
    window.start(kPrefix + "/bin/quorvex", {"--simulate", "2"});
    QVERIFY(window.waitForStarted(kDeadlineMs));
    int answer = -1;
    QElapsedTimer waited;
    waited.start();
    while (answer < 0 && waited.elapsed() < kDeadlineMs && window.state() == QProcess::Running) {
        answer = AskRaise(name);  // answered once the window is built and its loop runs
        if (answer < 0) QTest::qWait(50);
    }
    const QByteArray err = window.readAllStandardError();
    window.kill();
    window.waitForFinished(kDeadlineMs);
    QLocalServer::removeServer(name);  // a killed window leaves its socket behind
    QVERIFY2(answer == 1, err.constData());
    QCOMPARE(ReadFile(user.copy), ReadFile(kInstalledTexts));
    QCOMPARE(PrefixContents(), prefixBefore_);
}

// The test itself needs no display: it runs on a QCoreApplication, and the window it starts uses
// the offscreen platform.
QTEST_GUILESS_MAIN(InstalledTest)
#include "installed_test.moc"
