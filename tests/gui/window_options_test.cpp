// quorvex --simulate KIND takes the simulated box's faults as quorvex-cli
// does, its --help lists them from their table, and a fault acts on the
// window's run as it does on the command line's.
#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/status_line.h"
#include "app/window_options.h"
#include "backend/sim_faults.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

// Qt Test runs the slots in the order declared, except that arguments_data is not a test itself
// but fills the rows for arguments. The last two slots drive a rig with a simulated box tick by
// tick instead of starting the program.
class WindowOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void helpListsTheFaultsOfTheTable();
    void faultEndsTheUpdateWithItsMessage();
    void silentAfterReadSilencesTheEsc();
};

// A row that names an error is checked for that text alone, so its kind and faults columns are not
// compared.
void WindowOptionsTest::arguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind");  // 0: none
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("error");  // a part of it; empty: none
    QTest::newRow("nothing") << QStringList{} << 0 << QStringList{} << "";
    QTest::newRow("kind") << QStringList{"--simulate", "2"} << 2 << QStringList{} << "";
    QTest::newRow("kind with =") << QStringList{"--simulate=6"} << 6 << QStringList{} << "";
    QTest::newRow("faults") << QStringList{"--simulate", "2", "--sim-fault", "silent-after-blocks=3",
                                           "--sim-fault=reset-on-update"}
                            << 2 << QStringList{"silent-after-blocks=3", "reset-on-update"} << "";
    // A fault may stand before --simulate, so whether the kind is missing can be judged only after
    // the whole list is read.
    QTest::newRow("fault before the kind") << QStringList{"--sim-fault", "no-esc", "--simulate", "3"} << 3
                                           << QStringList{"no-esc"} << "";
    QTest::newRow("unknown fault") << QStringList{"--simulate", "2", "--sim-fault", "melt"} << 2
                                   << QStringList{} << "unknown fault \"melt\"";
    QTest::newRow("fault without its number") << QStringList{"--simulate", "2", "--sim-fault", "unplug-after-blocks"}
                                              << 2 << QStringList{} << "unknown fault";
    QTest::newRow("a fault of the command line only") << QStringList{"--simulate", "2", "--sim-fault", "hold-at-block=2"}
                                                      << 2 << QStringList{} << "only with quorvex-cli";
    QTest::newRow("fault without --simulate") << QStringList{"--sim-fault", "no-esc"} << 0
                                              << QStringList{"no-esc"} << "--sim-fault needs --simulate";
    QTest::newRow("fault without a value") << QStringList{"--simulate", "2", "--sim-fault"} << 2
                                           << QStringList{} << "--sim-fault needs a value";
    // Kind 0 is refused as an argument, which leaves 0 free to mean "none" in the kind column.
    QTest::newRow("kind out of range") << QStringList{"--simulate", "0"} << 0 << QStringList{} << "1 to 255";
    QTest::newRow("unknown argument") << QStringList{"--fast"} << 0 << QStringList{} << "unknown argument";
}

void WindowOptionsTest::arguments() {
    QFETCH(QStringList, args);
    QFETCH(int, kind);
    QFETCH(QStringList, faults);
    QFETCH(QString, error);
    // The rows leave out the program's name, which the parser gets as the first entry.
    args.prepend("quorvex");
    const app::WindowOptions options = app::ParseWindowArguments(args);
    if (error.isEmpty()) {
        QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
    } else {
        QVERIFY2(options.error.contains(error), qPrintable(options.error));
        return;
    }
    // A failed QCOMPARE returns from the slot, so the optional is read below only when it holds a
    // value.
    QCOMPARE(options.simulateKind.has_value(), kind != 0);
    if (kind) QCOMPARE(int(*options.simulateKind), kind);
    QStringList got;
    for (const std::string& fault : options.simFaults) got << QString::fromStdString(fault);
    QCOMPARE(got, faults);
}

void WindowOptionsTest::helpListsTheFaultsOfTheTable() {
    QProcess process;
    process.start(QUORVEX_APP_PATH, {"--help"});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(out.contains("--sim-fault FAULT"), qPrintable(out));
    // The name is searched with two blanks in front, so a mention after a single blank, say within
    // another fault's help text, does not count as an entry.
    for (const SimFaultSpec& spec : SimFaultTable()) {
        // The faults the window does not carry out are not offered.
        QCOMPARE(out.contains(QString("  ") + spec.name), !spec.cliOnly);
        if (!spec.cliOnly) QVERIFY2(out.contains(spec.help), spec.name);
    }
}

void WindowOptionsTest::faultEndsTheUpdateWithItsMessage() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    // Set before the rig is built and kept to the end of the run, so that a lookup of the XDG data
    // folder leads into the work folder.
    qputenv("XDG_DATA_HOME", folder.Path().toUtf8());
    test::DialogRig rig;
    const app::WindowOptions options =
        app::ParseWindowArguments({"quorvex", "--simulate", "2", "--sim-fault", "silent-after-blocks=3"});
    QVERIFY(options.error.isEmpty());
    // Built before the ESC connects, and declared after the rig whose session and box it is given,
    // so it is destroyed before them.
    app::SimRunFaults faults(rig.dialog->GetSession(), rig.box, options.simFaults);
    QVERIFY(rig.ConnectEsc());
    const QString image = folder.Path() + "/image.hgm";
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The image has to last for at least three blocks, or the count in silent-after-blocks=3 would
    // never be reached.
    file.write(QByteArray(3000, 0x22));
    file.close();
    rig.dialog->Host().SetNextFileName(image.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kUpdateButton));
    // Ticks run singly and stop at the first message. Without one the loop gives up after 3000
    // ticks, and the comparisons below fail instead of the test hanging.
    for (int i = 0; i < 3000 && rig.dialog->Host().Messages().empty(); ++i) rig.ExchangeTicks(1);
    QCOMPARE(rig.dialog->GetSession().LastUpdateOutcome(), UpdateOutcome::EscSilent);
    QCOMPARE(int(rig.dialog->Host().Messages().size()), 1);
    const std::string message = rig.dialog->Host().Messages()[0].text;
    QVERIFY2(message.find("The firmware update failed: the ESC stopped answering.") == 0, message.c_str());
    const std::string backup = rig.dialog->GetSession().LastBackupPath();
    // An empty path must be ruled out first: both the search in the message and endsWith succeed
    // on an empty string, so the next checks would prove nothing.
    QVERIFY(!backup.empty());
    QVERIFY(message.find(backup) != std::string::npos);
    // The status line keeps the whole message, the backup's path included.
    QVERIFY(rig.dialog->GetStatusLine()->Text().endsWith(QString::fromStdString(backup)));
    qunsetenv("XDG_DATA_HOME");
}

void WindowOptionsTest::silentAfterReadSilencesTheEsc() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    // The fault is passed as a list directly, without the argument parser. It must still let
    // ConnectEsc succeed, since the ESC goes silent only afterwards.
    app::SimRunFaults faults(rig.dialog->GetSession(), rig.box, {"silent-after-read"});
    QVERIFY(rig.ConnectEsc());
    for (int i = 0; i < 400 && rig.dialog->LampState().escConnected; ++i) rig.ExchangeTicks(1);
    QVERIFY(!rig.dialog->LampState().escConnected);
    // Only the ESC is lost; the link to the box has to stay ready, which tells this fault from an
    // unplugged box.
    QVERIFY(rig.dialog->LampState().linkReady);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(WindowOptionsTest)
#include "window_options_test.moc"
