// An imported file whose positions some lists lack: the outcome names those
// lists with the file's position and the list's size, before anything is
// sent, in the window's language.
#include <QFile>
#include <QTest>

#include "app/presenter/outcome_reporter.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// A car ESC's defaults as a parameter file, with the given offsets replaced.
QByteArray CarFile(const std::vector<std::pair<int, unsigned char>>& changes) {
    // The length 15 is given because the bytes hold zeros: without it the array would end at the
    // first one, offset 4. Each change overwrites one byte in place, so an offset must lie in 0 to
    // 14 and the size stays 15.
    QByteArray bytes("\x03\x02\x01\x04\x00\x02\x04\x01\x00\x02\x01\xFF\xFF\xFF\xFF", 15);
    for (const auto& [offset, value] : changes) bytes[offset] = static_cast<char>(value);
    return bytes;
}

}  // namespace

// Qt Test runs emptiedListsAreNamed once for each row its _data slot adds, and every run builds
// its own folder and window.
class ImportEmptiedTest : public QObject {
    Q_OBJECT
private slots:
    void emptiedListsAreNamed_data();
    void emptiedListsAreNamed();
};

void ImportEmptiedTest::emptiedListsAreNamed_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");  // %1 stands for the file's path; "" for no list emptied
    // The file counts positions from 0 and the message from 1: 0x20 is 32, named as item 33, and
    // 0xFF is named as no item.
    QTest::newRow("two in English")
        << "english" << CarFile({{0, 0x20}, {2, 0xFF}})
        << "Loaded %1, but the file holds no item this ESC has for 1.Motor Timing (the file gives "
           "item 33; the list has 9), 3.Running Mode (the file gives none): those lists are left "
           "empty. Choose a value in each before you press Send Setting.";
    QTest::newRow("one in English")
        << "english" << CarFile({{3, 8}})
        << "Loaded %1, but the file holds no item this ESC has for 4.Brake Force (the file gives "
           "item 9; the list has 8): that list is left empty. Choose a value in it before you press "
           "Send Setting.";
    QTest::newRow("two in Chinese")
        << "chinese" << CarFile({{0, 0x20}, {2, 0xFF}})
        << "已载入 %1，但文件中没有此电调可用的选项：1.进角（文件给出第 33 项，该列表只有 9 项）、"
           "3.运行模式（文件没有给出选项）。这些列表已留空；按“发送参数”之前，请在每个列表中选择一个值。";
    // The upper edge: position 7 is item 8 of 8, so it still fits, while the 8 used above is one
    // too many.
    QTest::newRow("the last item is there") << "english" << CarFile({{3, 7}}) << "";
}

void ImportEmptiedTest::emptiedListsAreNamed() {
    QFETCH(QString, language);
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    // The language is switched before the import, since the outcome is compared as that command
    // left it.
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    const QString path = folder.Path() + "/odd.cfg";
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), qint64(15));
    out.close();
    // Connecting may already have counted, so only the difference after the import matters.
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    rig.dialog->Host().SetNextFileName(path.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdImportData));
    const QString line = QString::fromStdString(rig.dialog->Outcomes().Text());
    if (expected.isEmpty()) {
        // Only the start is checked: a colon follows the path here, where a file that empties
        // lists has ", but".
        QVERIFY2(line.startsWith("Loaded " + path + ": "), qPrintable(line));
    } else {
        QCOMPARE(line, expected.arg(path));
    }
    // Fifty ticks give a parameter write time to show up; the import alone must cause none.
    rig.ExchangeTicks(50);
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
}

QTEST_MAIN(ImportEmptiedTest)
#include "import_emptied_test.moc"
