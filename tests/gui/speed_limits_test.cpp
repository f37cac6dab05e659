// The speed field of the air kinds against the gearing calculator: a speed
// the ratio cannot stand for is refused before anything is sent, and one it
// stores as its nearest value is named so in the status line.
#include <QTest>

#include "app/presenter/outcome_reporter.h"
#include "app/presenter/window_presenter.h"
#include "app/qt_control_view.h"
#include "app/status_line.h"
#include "panel/control_ids.h"
#include "params/gearing.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Runs the exchange until the check of write number serial is in and the session polls again. The
// state is tested before each tick, so a write already checked costs none. After 300 ticks it
// gives up with false, so a stalled exchange fails the caller's QVERIFY instead of hanging the
// test.
bool WriteReadBack(test::DialogRig& rig, int serial) {
    for (int tick = 0; tick < 300; ++tick) {
        const Session& s = rig.dialog->GetSession();
        if (s.LastWriteCheck().serial == serial && s.State().exchangeStep == ExchangeStep::Polling) return true;
        rig.ExchangeTicks(1);
    }
    return false;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

class SpeedLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void speedAboveTheMaximumIsRefused_data();
    void speedAboveTheMaximumIsRefused();
    void speedStoredAsAnotherIsNamed_data();
    void speedStoredAsAnotherIsNamed();
    void aLaterWriteIsNotNamedAfterAnUnfinishedOne();
};

void SpeedLimitsTest::speedAboveTheMaximumIsRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cellClicks");  // up from 3 cells
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    // Computed instead of typed in, so the two rows built from it stay on either side of the
    // limit: 5547 is refused, 5546 is sent.
    const int max4 = ComputeGearingMax(4, 4000, 13, 150);  // 5546
    QTest::newRow("kind 4, 4 cells, 9000") << 4 << 1 << "9000" << false;
    QTest::newRow("kind 4, 4 cells, one above") << 4 << 1 << QString::number(max4 + 1) << false;
    QTest::newRow("kind 4, 4 cells, the maximum") << 4 << 1 << QString::number(max4) << true;
    QTest::newRow("kind 1, 3 cells, 4161") << 1 << 0 << "4161" << false;
    QTest::newRow("kind 1, 3 cells, 4160") << 1 << 0 << "4160" << true;
}

void SpeedLimitsTest::speedAboveTheMaximumIsRefused() {
    // QFETCH needs the same type as the column was added with, so kind arrives as an int and is
    // narrowed only for the config.
    QFETCH(int, kind);
    QFETCH(int, cellClicks);
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    sim::EscConfig esc;
    esc.kind = static_cast<std::uint8_t>(kind);
    test::ConnectedWindow rig(esc);
    QVERIFY(rig.Open());
    for (int i = 0; i < cellClicks; ++i) rig.dialog->Presenter().SpinClick(ids::kCellsSpin, 1);
    // Read after the cell clicks, so this is the limit in force when Send is pressed.
    const std::int32_t max = rig.dialog->GetSession().GearingMax();
    rig.dialog->View().SetText(ids::kSpeedField, typed.toStdString());
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    // True is expected for the refused rows as well, so it does not tell that anything was sent;
    // the count of writes does.
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    if (sent) {
        QCOMPARE(rig.box.EscState().paramWrites.size(), writes + 1);
        QVERIFY(WriteReadBack(rig, 1));
        // The read-back has finished by now, so the field must still show the typed speed: 4160
        // comes back as 4160.
        QCOMPARE(QString::fromStdString(rig.dialog->View().Text(ids::kSpeedField)), typed);
        return;
    }
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
    QVERIFY(!rig.dialog->GetSession().WriteAwaitingReadBack());
    // The reason, with both numbers, in the status line; the status field
    // shows it only where it fits.
    const std::string line = rig.dialog->Outcomes().Text();
    QVERIFY2(Contains(line, typed.toStdString()) && Contains(line, std::to_string(max)), line.c_str());
    const QString field = QString::fromStdString(rig.dialog->View().Text(ids::kStatusField));
    QCOMPARE(field, test::StatusFieldFor(rig, QString::fromStdString(line), QString()));
    // Nothing on the panel was lost; nothing goes out later either.
    QCOMPARE(QString::fromStdString(rig.dialog->View().Text(ids::kSpeedField)), typed);
    // Time for a write that was merely put off to show itself; the count is held against the one
    // taken before Send.
    rig.ExchangeTicks(100);
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
}

void SpeedLimitsTest::speedStoredAsAnotherIsNamed_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // "" when stored exactly
    QTest::newRow("3000 in English") << "english" << "3000" << "2985";
    QTest::newRow("3000 in Chinese") << "chinese" << "3000" << "2985";
    QTest::newRow("2985 exactly") << "english" << "2985" << "";
}

void SpeedLimitsTest::speedStoredAsAnotherIsNamed() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Declared before the rig, so the data is in place when the dialog is built and the folder is
    // destroyed after it.
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = ESC_AIR;  // 3 cells, maximum 4160
    test::DialogRig rig(esc);
    rig.dialog->show();
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().SetText(ids::kSpeedField, typed.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(WriteReadBack(rig, 1));
    // Holds for 3000 kept as 2985 too: the rounding does not count as a difference in the write
    // check.
    QVERIFY(rig.dialog->GetSession().LastWriteCheck().Differing().empty());
    const std::string line = rig.dialog->Outcomes().Text();
    const std::string sendDone = rig.dialog->GetSession().LanguageText("sendDone");
    // Two empty texts would compare equal, so the wording must exist before the status line is
    // measured against it.
    QVERIFY(!sendDone.empty());
    if (stored.isEmpty()) {
        QCOMPARE(line, sendDone);
        return;
    }
    QCOMPARE(QString::fromStdString(rig.dialog->View().Text(ids::kSpeedField)), stored);
    QVERIFY2(line != sendDone && Contains(line, typed.toStdString()) && Contains(line, stored.toStdString()),
             line.c_str());
    const std::string words = rig.dialog->GetSession().LanguageText("sendSpeedStoredAs");
    QVERIFY(!words.empty());
    // The typed speed fills the first place and the stored one the second, here 3000 and then
    // 2985.
    QCOMPARE(line, FillText(words, {typed.toStdString(), stored.toStdString()}));
}

// The box pulled out before a typed speed's read-back: the next write, of
// the defaults, says its own outcome, nothing of that speed.
void SpeedLimitsTest::aLaterWriteIsNotNamedAfterAnUnfinishedOne() {
    sim::EscConfig esc;
    esc.kind = ESC_AIR;
    test::ConnectedWindow rig(esc);
    QVERIFY(rig.Open());
    // A speed that is stored as 2985, so a finished send would have had something to name.
    rig.dialog->View().SetText(ids::kSpeedField, "3000");
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    // No tick may run between Send and the unplugging, or the read-back could finish and the case
    // would be lost.
    QVERIFY(rig.dialog->GetSession().WriteAwaitingReadBack());
    rig.box.Unplug();
    rig.dialog->GetSession().PumpDeviceNotices();
    QVERIFY(!rig.dialog->GetSession().WriteAwaitingReadBack());
    rig.box.Replug();
    rig.dialog->GetSession().PumpDeviceNotices();
    QVERIFY(rig.ConnectEsc());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdRestore));
    // The argument is worked out before the first tick, so it means the check after the latest
    // one, whatever number the interrupted send left.
    QVERIFY(WriteReadBack(rig, rig.dialog->GetSession().LastWriteCheck().serial + 1));
    // Compared whole, so any words about 3000 or 2985 added to the restore's text would fail.
    QCOMPARE(rig.dialog->Outcomes().Text(), rig.dialog->GetSession().LanguageText("restoreDefaultsDone"));
}

QTEST_MAIN(SpeedLimitsTest)
#include "speed_limits_test.moc"
