/*
 * Measures how much CPU an idle window and its X server use, by running both as child processes
 * and reading their CPU time from /proc twice. The server must come up first, since its output
 * gives the display number that the window's environment needs. After a settling wait, the
 * difference of two readings divided by the wall time between them gives each share. Failures
 * after Xvfb is found come back as text in the figures, and both children are stopped on the way
 * out.
 */
#include "xvfb_idle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <unistd.h>

namespace quorvex::bench {
namespace {

// CPU seconds of all threads of a process: the sum of each thread's run time
// in nanoseconds (schedstat); where the kernel has no schedstat, utime + stime
// in clock ticks, which over 10 s resolves only 0.1 %.
std::optional<double> ProcessCpuSeconds(qint64 pid) {
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    double total = 0;
    bool any = false;
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(tid + "/schedstat"));
        // A thread may end between the listing and this open; it is skipped.
        if (!file.open(QIODevice::ReadOnly)) continue;
        bool ok = false;
        const double ns = file.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok) continue;
        total += ns * 1e-9;
        any = true;
    }
    if (any) return total;
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis start at field 3; utime is 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool okUser = false, okSystem = false;
    // The list begins at field 3, so field 14 is index 11 and field 15 index 12. Searching for the
    // last parenthesis keeps this right when the command name itself holds spaces or parentheses.
    const double ticks = fields.value(11).toDouble(&okUser) + fields.value(12).toDouble(&okSystem);
    if (!okUser || !okSystem) return std::nullopt;
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Asks politely first and kills after 3 s. The second wait lets the killed process be collected
// before its QProcess is destroyed.
void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

std::optional<XvfbIdleFigures> MeasureIdleUnderXvfb(const QString& app, int kind, const QString& workFolder,
                                                    double settleSeconds, double idleSeconds) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return std::nullopt;
    XvfbIdleFigures figures;

    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x900x24"});
    QByteArray display;
    // The number can arrive in pieces, so reading goes on until the newline. If the server fails
    // to start or stays silent for 10 s, the text does not parse as a number and the error below
    // is returned.
    while (server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
        if (display.contains('\n')) break;
    }
    bool ok = false;
    const int displayNumber = display.trimmed().toInt(&ok);
    if (!ok) {
        figures.error = "Xvfb did not tell its display";
        Stop(server);
        return figures;
    }

    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString(":%1").arg(displayNumber));
    // bench_window sets this to offscreen for itself; inherited, it would keep the window from
    // drawing on Xvfb at all.
    env.remove("QT_QPA_PLATFORM");
    // A user name of its own gives the window its own instance socket, so a
    // window already running for this user cannot answer in its place.
    env.insert("USER", QString("quorvex-bench-%1").arg(getpid()));
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(workFolder);
    window.setStandardOutputFile(QProcess::nullDevice());
    window.setStandardErrorFile(QProcess::nullDevice());
    window.start(app, {"--simulate", QString::number(kind)});
    if (!window.waitForStarted(5000)) {
        figures.error = "could not start " + app;
    } else if (window.waitForFinished(int(settleSeconds * 1000))) {
        figures.error = "the window ended before it was measured";
    } else {
        // Reached only when the settling wait timed out, meaning the window is still running.
        const auto window0 = ProcessCpuSeconds(window.processId());
        const auto server0 = ProcessCpuSeconds(server.processId());
        QElapsedTimer wall;
        wall.start();
        const bool ended = window.waitForFinished(int(idleSeconds * 1000));  // the measured wait
        figures.seconds = double(wall.nsecsElapsed()) * 1e-9;
        const auto window1 = ProcessCpuSeconds(window.processId());
        const auto server1 = ProcessCpuSeconds(server.processId());
        if (ended || !window0 || !window1 || !server0 || !server1) {
            figures.error = "could not read the window's CPU time";
        } else {
            // Percent of one core: 0.03 s of CPU over 10 s gives 0.3, and several busy threads can
            // exceed 100.
            figures.windowPercent = 100.0 * (*window1 - *window0) / figures.seconds;
            figures.serverPercent = 100.0 * (*server1 - *server0) / figures.seconds;
        }
    }
    // The window goes first, so it does not lose its display while still running.
    Stop(window);
    Stop(server);
    return figures;
}

}  // namespace quorvex::bench
