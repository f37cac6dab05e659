// An ESC of another kind behind the lead: the read's outcome names the kind
// the panel now shows and the one before, in the window's language; an ESC
// of the same kind is read without a word of kinds.
#include <QTest>

#include "app/presenter/outcome_reporter.h"
#include "app/presenter/kind_texts.h"
#include "app/qt_control_view.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "sim/sim_esc.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

constexpr int kGoneSilentPolls = 70;  // past the 52 polls that count as gone

// Ticks until the panel shows reply, read from an ESC of kind, and the engine polls.
bool ReadReply(test::DialogRig& rig, std::uint8_t kind, const std::vector<std::uint8_t>& reply) {
    for (int tick = 0; tick < 3000; ++tick) {
        const EngineState& s = rig.dialog->GetSession().State();
        if (s.kind == kind && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling &&
            rig.dialog->GetSession().LastParamReply() == reply)
            return true;
        rig.ExchangeTicks(1);
    }
    return false;
}

}  // namespace

class KindSwapTest : public QObject {
    Q_OBJECT
private slots:
    void swapNamesTheNewKind_data();
    void swapNamesTheNewKind();
    void updateToAnotherKindNamesIt();
};

void KindSwapTest::swapNamesTheNewKind_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("note");  // after the read's own words; "" for none
    QTest::newRow("car then turbo") << "english" << 2 << 3
        << "This ESC is of another kind: kind 3 (car with turbo), where the one before was kind 2 "
           "(car). The panel now shows its settings.";
    QTest::newRow("multirotor then air") << "english" << 5 << 1
        << "This ESC is of another kind: kind 1 (air), where the one before was kind 5 (multirotor). "
           "The panel now shows its settings.";
    QTest::newRow("car then turbo in Chinese") << "chinese" << 2 << 3
        << "此电调的类型与之前的不同：第 3 类（带涡轮的车模），之前的是第 2 类（车模）。面板现在显示它的参数。";
    QTest::newRow("car then car") << "english" << 2 << 2 << "";
}

void KindSwapTest::swapNamesTheNewKind() {
    QFETCH(QString, language);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, note);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig first, next;
    first.kind = static_cast<std::uint8_t>(before);
    next.kind = static_cast<std::uint8_t>(after);
    // Another ESC than the first even where the kinds agree.
    std::vector<std::uint8_t> params = sim::DefaultParamsFor(next.kind);
    params[3] ^= 1;
    test::DialogRig rig(first);
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    const std::string readDone = rig.dialog->GetSession().LanguageText("readDone");
    QVERIFY(!readDone.empty());
    QCOMPARE(QString::fromStdString(rig.dialog->Outcomes().Text()), QString::fromStdString(readDone));
    rig.box.SwapEscAfterSilence(kGoneSilentPolls, next, params);
    QVERIFY(ReadReply(rig, next.kind, params));
    // Another ESC after a silence is said so; its kind follows.
    const std::string changed = rig.dialog->GetSession().LanguageText("escChanged");
    QVERIFY(!changed.empty());
    const QString expected = QString::fromStdString(changed) + (note.isEmpty() ? QString() : " " + note);
    QCOMPARE(QString::fromStdString(rig.dialog->Outcomes().Text()), expected);
    // The next read of the same ESC says no more of kinds.
    QVERIFY(rig.dialog->RunCommand(ids::kReadButton));
    rig.ExchangeTicks(100);
    QVERIFY(ReadReply(rig, next.kind, params));
    QCOMPARE(QString::fromStdString(rig.dialog->Outcomes().Text()), QString::fromStdString(readDone));
}

// New firmware that reports another kind: the outcome keeps the update's
// words and names the kind now shown.
void KindSwapTest::updateToAnotherKindNamesIt() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = ESC_CAR;
    esc.kindAfterUpdate = ESC_CAR_TURBO;
    test::DialogRig rig(esc);
    QVERIFY(rig.ConnectEsc());
    rig.dialog->Host().SetAnswerAll(true);
    QVERIFY(rig.dialog->GetSession().BeginFirmwareUpdateImage(std::vector<std::uint8_t>(1000, 0x5A)) ==
            CommandResult::Started);
    QVERIFY(ReadReply(rig, ESC_CAR_TURBO, sim::DefaultParamsFor(ESC_CAR_TURBO)) ||
            rig.dialog->GetSession().State().kind == ESC_CAR_TURBO);
    rig.ExchangeTicks(100);
    const QString line = QString::fromStdString(rig.dialog->Outcomes().Text());
    QVERIFY2(line.contains("kind 3 (car with turbo), where the one before was kind 2 (car)"), qPrintable(line));
}

QTEST_MAIN(KindSwapTest)
#include "kind_swap_test.moc"
