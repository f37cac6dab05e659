// The history list says what each write changed, value by value, and asks
// before an entry is written back, naming what the ESC would get; No (the
// default) sends nothing.
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/history_actions.h"
#include "app/history_dialog.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

bool Polling(test::DialogRig& rig) {
    const EngineState& s = rig.dialog->GetSession().State();
    return s.escConnected && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling;
}

// Ticks the exchange until the write of serial is read back and the engine polls.
bool WriteDone(test::DialogRig& rig, int serial) {
    app::QtTimerService& timers = rig.dialog->Timers();
    for (int tick = 0; tick < 400; ++tick) {
        if (rig.dialog->GetSession().LastWriteCheck().serial == serial && Polling(rig)) return true;
        if (!timers.IsRunning(TIMER_EXCHANGE)) return false;
        rig.clock.Advance(timers.Period(TIMER_EXCHANGE));
        rig.dialog->OnTimer(TIMER_EXCHANGE);
    }
    return false;
}

}  // namespace

class HistoryChangesTest : public QObject {
    Q_OBJECT
private slots:
    void rowsSayWhatChangedAndWriteBackAsks_data();
    void rowsSayWhatChangedAndWriteBackAsks();
};

void HistoryChangesTest::rowsSayWhatChangedAndWriteBackAsks_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("first");   // the row of the first write
    QTest::addColumn<QString>("second");  // the row of the second write
    QTest::addColumn<QString>("question");  // %1 the entry's time
    QTest::newRow("English") << "english" << "Changes" << "Brake Force 62.5% → 37.5%"
        << "Brake Force 37.5% → 12.5%; Drag Brake 0% → 5%"
        << "Write back the settings kept at %1? On the ESC this changes: Brake Force 12.5% → 62.5%; Drag Brake 5% → 0%.";
    QTest::newRow("Chinese") << "chinese" << "改动" << "刹车力度 62.5% → 37.5%"
        << "刹车力度 37.5% → 12.5%；拖刹力度 0% → 5%"
        << "写回 %1 保存的参数吗？电调上的改动：刹车力度 12.5% → 62.5%；拖刹力度 5% → 0%。";
}

void HistoryChangesTest::rowsSayWhatChangedAndWriteBackAsks() {
    QFETCH(QString, language);
    QFETCH(QString, header);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, question);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    // A history of this row alone.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    test::DialogRig rig;
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    Session& session = rig.dialog->GetSession();
    app::QtControlView& view = rig.dialog->View();
    view.ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(WriteDone(rig, 1));
    view.ListSelect(ids::kBrakeList, 0);
    view.ListSelect(ids::kDragBrakeList, 1);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(WriteDone(rig, 2));

    const std::vector<HistoryItem> items = session.HistoryItems();
    QCOMPARE(int(items.size()), 2);
    app::HistoryDialog dialog(session, items, rig.dialog.get());
    QTreeWidget* list = dialog.List();
    QCOMPARE(list->headerItem()->text(4), header);
    QCOMPARE(list->topLevelItem(0)->text(4), second);  // newest first
    QCOMPARE(list->topLevelItem(1)->text(4), first);

    // The oldest entry back: asked first, No sends nothing.
    app::QtDialogHost& host = rig.dialog->Host();
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    host.SetNextAnswer(false);
    QVERIFY(!rig.dialog->History().WriteBack(items[1]));
    QVERIFY(!host.Messages().empty());
    QCOMPARE(QString::fromStdString(host.Messages().back().text),
             question.arg(QString::fromStdString(items[1].time)));
    rig.ExchangeTicks(50);
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
    // Yes writes it.
    host.SetNextAnswer(true);
    QVERIFY(rig.dialog->History().WriteBack(items[1]));
    QVERIFY(WriteDone(rig, 3));
    QVERIFY(rig.box.EscState().params == items[1].reply);
}

QTEST_MAIN(HistoryChangesTest)
#include "history_changes_test.moc"
