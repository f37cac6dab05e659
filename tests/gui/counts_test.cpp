// A count of one thing reads in the singular where the language has a form
// for it ("1 value changed"); Chinese has one form for every count.
#include <QTest>

#include "app/presenter/outcome_reporter.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

// Each row runs a full round trip in a real dialog: connect, export the settings to a file, move
// some lists, import the file again and compare the outcome sentence. Because the export comes
// before the lists are moved, the file differs from the window in exactly the row's number of
// values, and that number is what the sentence must state.
class CountsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row.
    void importCountReadsInTheLanguagesForm_data();
    void importCountReadsInTheLanguagesForm();
};

void CountsTest::importCountReadsInTheLanguagesForm_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("expected");  // %1 stands for the file's path
    QTest::newRow("one in English") << "english" << 1
        << "Loaded %1: 1 value changed; press Send Setting to write it to the ESC.";
    QTest::newRow("two in English") << "english" << 2
        << "Loaded %1: 2 values changed; press Send Setting to write them to the ESC.";
    QTest::newRow("three in English") << "english" << 3
        << "Loaded %1: 3 values changed; press Send Setting to write them to the ESC.";
    QTest::newRow("one in Chinese") << "chinese" << 1
        << "已载入 %1：1 个参数有变化；按“发送参数”把它们写入电调。";
    QTest::newRow("two in Chinese") << "chinese" << 2
        << "已载入 %1：2 个参数有变化；按“发送参数”把它们写入电调。";
}

void CountsTest::importCountReadsInTheLanguagesForm() {
    QFETCH(QString, language);
    QFETCH(int, changed);
    QFETCH(QString, expected);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    // The English rows send no language command, so they also rely on the dialog starting in
    // English.
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    const std::string path = (folder.Path() + "/esc.cfg").toStdString();
    // The name has to be in place before the command runs, since the export asks the host for a
    // file; the import below gets it again for its own request.
    rig.dialog->Host().SetNextFileName(path);
    QVERIFY(rig.dialog->RunCommand(ids::kCmdExportData));
    // Three lists bound the table: a row with changed above 3 would read past this array.
    const int lists[] = {ids::kBrakeList, ids::kMotorTimingList, ids::kCutoffList};
    // Position 0 goes to 1 and any other position to 0, so each list touched surely leaves its
    // exported value, whatever that was.
    for (int i = 0; i < changed; ++i)
        view.ListSelect(lists[i], view.ListSelection(lists[i]) == 0 ? 1 : 0);
    rig.dialog->Host().SetNextFileName(path);
    QVERIFY(rig.dialog->RunCommand(ids::kCmdImportData));
    QCOMPARE(QString::fromStdString(rig.dialog->Outcomes().Text()), expected.arg(QString::fromStdString(path)));
}

QTEST_MAIN(CountsTest)
#include "counts_test.moc"
