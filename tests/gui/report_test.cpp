// Help > Save a Report...: the window's report holds its frames, the box in
// use, the ESC and its settings, in the program's words and without the
// home folder; the entry follows the language.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include "app/report_action.h"
#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

// The tests work on the report object that the window owns, calling it directly instead of going
// through the menu. One connects an ESC first so that frames and settings exist to be reported,
// then reads the saved file back. The others need no connection: one checks the error text of a
// failed save, the other the caption of the menu entry.
class ReportTest : public QObject {
    Q_OBJECT
private slots:
    void holdsWhatTheWindowKnows();
    void aFileThatCannotBeWrittenSaysWhy();
    void entryFollowsTheLanguage();
};

void ReportTest::holdsWhatTheWindowKnows() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    // Making the work folder the home folder lets the test expect "~/language.ini" below and
    // demand that the folder's full path appears nowhere in the report.
    qputenv("HOME", folder.Path().toUtf8());
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    const QString path = folder.Path() + "/report.txt";
    QString error;
    QVERIFY2(rig.dialog->Report().SaveTo(path, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    for (const char* part : {"Program:   quorvex ", "Library:   Qt ", "in use by this window", "connected, kind 2 (car)",
                             "ESC settings (kind 2", "4.Brake Force:", "-> E1", "<- E1", "Texts: ~/language.ini"})
        QVERIFY2(report.contains(QString::fromUtf8(part)), qPrintable(QString(part) + "\n" + report));
    QVERIFY2(!report.contains(folder.Path()), qPrintable(report));
}

void ReportTest::aFileThatCannotBeWrittenSaysWhy() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QString error;
    // The parent folder does not exist, so the file cannot be created.
    QVERIFY(!rig.dialog->Report().SaveTo(folder.Path() + "/no-such-folder/report.txt", error));
    QVERIFY(!error.isEmpty());
}

void ReportTest::entryFollowsTheLanguage() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    // The same action is read before and after the switch, so its caption has to change in place;
    // a newly built entry would leave this one in English.
    QAction* entry = rig.dialog->Report().Action();
    QVERIFY(rig.dialog->findChildren<QMenu*>().size() >= 3);
    QCOMPARE(entry->text(), QString::fromUtf8("Save a &Report\u2026"));
    rig.dialog->RunCommand(ids::kCmdChinese);
    QCOMPARE(entry->text(), QString::fromUtf8("保存报告(&R)…"));
}

QTEST_MAIN(ReportTest)
#include "report_test.moc"
