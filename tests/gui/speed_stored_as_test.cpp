// A speed typed into the field that the ESC would store as another value
// (the ratio holds only some) is said as soon as the typing ends, before
// anything is sent, in the window's language.
#include <QLineEdit>
#include <QTest>

#include "app/presenter/outcome_reporter.h"
#include "app/qt_control_view.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

class SpeedStoredAsTest : public QObject {
    Q_OBJECT
private slots:
    void typedSpeedIsNamedWhenTypingEnds_data();
    void typedSpeedIsNamedWhenTypingEnds();
};

void SpeedStoredAsTest::typedSpeedIsNamedWhenTypingEnds_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");  // "" when the read's words stay
    QTest::newRow("3000 in English") << "english" << "3000"
        << "The speed 3000 will be stored as 2985, the nearest value the ESC can hold.";
    QTest::newRow("3000 in Chinese") << "chinese" << "3000" << "速度 3000 将保存为 2985，这是电调能保存的最接近的值。";
    QTest::newRow("2985 exactly") << "english" << "2985" << "";
    QTest::newRow("above the maximum") << "english" << "5000" << "";
    QTest::newRow("no number") << "english" << "fast" << "";
}

void SpeedStoredAsTest::typedSpeedIsNamedWhenTypingEnds() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = ESC_AIR;  // 3 cells, maximum 4160
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    const QString before = QString::fromStdString(rig.dialog->Outcomes().Text());
    auto* speed = qobject_cast<QLineEdit*>(rig.dialog->View().Widget(ids::kSpeedField));
    QVERIFY(speed != nullptr);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, typed);
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    QTest::keyClick(speed, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(rig.dialog->Outcomes().Text()), expected.isEmpty() ? before : expected);
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
    // The field left again without typing says nothing new.
    rig.dialog->View().SetText(ids::kStatusField, "");
    QVERIFY(rig.dialog->RunCommand(ids::kReadButton));
    rig.ExchangeTicks(100);
    const QString afterRead = QString::fromStdString(rig.dialog->Outcomes().Text());
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(rig.dialog->Outcomes().Text()), afterRead);
}

QTEST_MAIN(SpeedStoredAsTest)
#include "speed_stored_as_test.moc"
