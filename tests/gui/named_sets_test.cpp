// The File menu's named sets and "write this set to each ESC connected
// next", in the whole window against the simulated box, tick by tick.
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/named_sets_menu.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "files/named_sets.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "sim/sim_esc.h"
#include "app/status_line.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// The same index is used for a saved set's reply and for the simulated ESC's params, so a value
// can be followed from the panel through the file to the ESC.
constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply

// Ticks the exchange timer as Qt would, the sets' pump after each, until done().
bool TickUntil(test::DialogRig& rig, const std::function<bool()>& done, int maxTicks = 3000) {
    app::QtTimerService& timers = rig.dialog->Timers();
    for (int tick = 0; tick < maxTicks; ++tick) {
        // Asked before each tick, so a condition that already holds costs no tick.
        if (done()) return true;
        // With the exchange timer stopped nothing more can happen through it, so waiting ends
        // early with false.
        if (!timers.IsRunning(TIMER_EXCHANGE)) return false;
        // The clock moves by the timer's period before the timer fires, so code that measures time
        // sees the same interval as in a running window. The period is asked anew on each tick
        // because it may change.
        rig.clock.Advance(timers.Period(TIMER_EXCHANGE));
        rig.dialog->GetSession().OnTimer(TIMER_EXCHANGE);
        rig.dialog->NamedSets().Pump();
    }
    // One last look, since the final tick may have been the one that fulfilled the condition.
    return done();
}

// The text of the last message box, or a text no box shows when none was shown.
std::string LastMessage(test::DialogRig& rig) {
    const auto& messages = rig.dialog->Host().Messages();
    return messages.empty() ? std::string("(no message was shown)") : messages.back().text;
}

}  // namespace

class NamedSetsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    }
    void cleanup() {
        std::string error;
        for (const NamedSetEntry& s : ListNamedSets(NamedSetsFolder())) DeleteNamedSet(NamedSetsFolder(), s.name, error);
    }
    void entriesFollowTheLanguage();
    void saveKeepsWhatThePanelShows();
    void aSetOfAnotherKindIsRefusedWithItsReason();
    void applyWritesTheSet();
    void anEditedSetIsWrittenAsEveryPathWritesIt();
    void eachEscConnectedNextIsWrittenAndCounted();
    void eachNoticesAQuickSwapAndASilentReadBack();
    void eachNamesAnEscThatCannotBeToldFromTheLast();

private:
    QTemporaryDir data_;
};

void NamedSetsTest::entriesFollowTheLanguage() {
    test::ConnectedWindow rig;
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    // With access keys apart from the File menu's other entries.
    QCOMPARE(sets.SaveAction()->text(), QString::fromUtf8("&Save Set\u2026"));
    QCOMPARE(sets.EachAction()->text(), QString("&Write this set to each ESC connected next"));
    QVERIFY(rig.dialog->View().TopMenu(0)->actions().contains(sets.DeleteAction()));
    rig.dialog->RunCommand(ids::kCmdChinese);
    QCOMPARE(sets.ApplyAction()->text(), QString::fromUtf8("应用参数组(&A)…"));
    QCOMPARE(sets.DeleteAction()->text(), QString::fromUtf8("删除参数组(&D)"));
}

void NamedSetsTest::saveKeepsWhatThePanelShows() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);  // shown, not sent
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().SaveAction()->trigger();
    StoredSet saved;
    std::string error;
    QVERIFY2(ReadNamedSet(NamedSetsFolder(), "race", saved, error), error.c_str());
    QCOMPARE(int(saved.kind), 2);
    QCOMPARE(int(saved.reply[kBrakeByte]), 1);
    QVERIFY(rig.box.EscState().paramWrites.empty());

    // The name is taken: replaced only after a yes.
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().SetNextAnswer(std::nullopt);
    rig.dialog->NamedSets().SaveSet();
    QVERIFY(ReadNamedSet(NamedSetsFolder(), "race", saved, error));
    QCOMPARE(int(saved.reply[kBrakeByte]), 1);
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().SetNextAnswer(QString());
    rig.dialog->NamedSets().SaveSet();
    QVERIFY(ReadNamedSet(NamedSetsFolder(), "race", saved, error));
    QCOMPARE(int(saved.reply[kBrakeByte]), 2);

    // A name that would lead elsewhere is refused with its reason.
    rig.dialog->Host().SetAnswerAll(true);
    rig.dialog->NamedSets().SetNextAnswer(QString("../x"));
    rig.dialog->NamedSets().SaveSet();
    QCOMPARE(LastMessage(rig), SetNameProblem("../x"));
}

void NamedSetsTest::aSetOfAnotherKindIsRefusedWithItsReason() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    {
        test::DialogRig car;
        QVERIFY(car.ConnectEsc());
        car.dialog->NamedSets().SetNextAnswer(QString("race"));
        car.dialog->NamedSets().SaveSet();
    }
    sim::EscConfig turbo;
    turbo.kind = 3;
    test::DialogRig rig(turbo);
    QVERIFY(rig.ConnectEsc());
    rig.dialog->Host().SetAnswerAll(true);
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().ApplySet();
    QCOMPARE(rig.dialog->NamedSets().LastChoices().size(), 1);
    QVERIFY(rig.dialog->NamedSets().LastChoices()[0].startsWith("race — kind 2 (car), saved "));
    QCOMPARE(LastMessage(rig), std::string("Set 'race' is for ESC kind 2; the connected ESC is kind 3."));
    QVERIFY(!TickUntil(rig, [&] { return !rig.box.EscState().paramWrites.empty(); }, 200));
}

void NamedSetsTest::applyWritesTheSet() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().SaveSet();
    rig.dialog->View().ListSelect(ids::kBrakeList, 4);  // the ESC's own value shown again

    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().ApplyAction()->trigger();
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 1; }));
    QCOMPARE(int(rig.box.EscState().params[kBrakeByte]), 1);
    QVERIFY(rig.dialog->GetSession().LastWriteCheck().Differing().empty());
}

// A set whose brake entry was edited (index and value) over its old raw byte
// goes out edited; one whose value names another item than its index is
// refused with the reason, and nothing is sent.
void NamedSetsTest::anEditedSetIsWrittenAsEveryPathWritesIt() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().SaveSet();
    const std::string path = NamedSetPath(NamedSetsFolder(), "race");
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(std::ifstream(path));
    for (auto& p : doc["parameters"])
        if (p["name"] == "brake") {
            p["index"] = 6;
            p["value"] = "87.5%";
        }
    std::ofstream(path, std::ios::trunc) << doc.dump(2);
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().ApplySet();
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 1; }));
    QCOMPARE(int(rig.box.EscState().params[kBrakeByte]), 6);

    for (auto& p : doc["parameters"])
        if (p["name"] == "brake") p["value"] = "25%";
    std::ofstream(path, std::ios::trunc) << doc.dump(2);
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().ApplySet();
    const std::string message = LastMessage(rig);
    QVERIFY2(message.find("disagrees with its value") != std::string::npos, message.c_str());
    QVERIFY(!TickUntil(rig, [&] { return rig.box.EscState().paramWrites.size() > writes; }, 200));
}

void NamedSetsTest::eachEscConnectedNextIsWrittenAndCounted() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    sim::EscConfig turbo, car;
    turbo.kind = 3;
    rig.box.QueueEscs({turbo, car});
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    sets.EachAction()->trigger();
    QVERIFY(sets.EachAction()->isChecked());
    QVERIFY(TickUntil(rig, [&] { return sets.Sequence().Results().size() == 2; }));
    // The ESC connected when it was turned on is not written; the next car one is.
    QCOMPARE(int(sets.Sequence().Results()[0].outcome), int(EscOutcome::OtherKind));
    QCOMPARE(int(sets.Sequence().Results()[1].outcome), int(EscOutcome::Written));
    QCOMPARE(int(rig.box.EscState().params[kBrakeByte]), 1);
    QCOMPARE(sets.CountText(), QString("1 ESC done"));
    QVERIFY(sets.EachAction()->text().contains("(1 ESC done)"));
    QVERIFY(rig.dialog->GetStatusLine()->Text().contains("ESC 2: written"));
    QCOMPARE(QString::fromStdString(rig.dialog->View().Text(ids::kStatusField)), QString("1 ESC done"));
    sets.EachAction()->trigger();
    QVERIFY(!sets.Sequence().Running());
}

// The lead moves within 0.6 s, quicker than an ESC counts as gone, and the
// first car ESC written leaves at once, the next answering 2.5 s later.
void NamedSetsTest::eachNoticesAQuickSwapAndASilentReadBack() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    sim::EscConfig turbo, car;
    turbo.kind = 3;
    rig.box.QueueEscs({turbo, car, car});
    rig.box.SetSequenceGapPolls(20);
    rig.box.MoveLeadAfterWrite(2500);
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    sets.EachAction()->trigger();
    QVERIFY(TickUntil(rig, [&] { return sets.Sequence().Results().size() == 3; }));
    QCOMPARE(int(sets.Sequence().Results()[0].outcome), int(EscOutcome::OtherKind));
    QCOMPARE(int(sets.Sequence().Results()[1].outcome), int(EscOutcome::Silent));
    QCOMPARE(int(sets.Sequence().Results()[2].outcome), int(EscOutcome::Written));
    QVERIFY(sets.Sequence().Results()[2].read.reply == sim::DefaultParamsFor(ESC_CAR));
    QCOMPARE(int(rig.box.EscState().params[kBrakeByte]), 1);
    QCOMPARE(sets.Sequence().DoneCount(), 1);
    QVERIFY(sets.Sequence().FirstFailure() != nullptr);
    QCOMPARE(sets.Sequence().FirstFailure()->number, 2);
    QVERIFY(rig.dialog->GetStatusLine()->Text().contains("ESC 3: written"));
    sets.EachAction()->trigger();
}

// The ESC connected at the start and the next one, plugged in within
// 0.6 s, both hold the kind's defaults: the window cannot tell them apart.
void NamedSetsTest::eachNamesAnEscThatCannotBeToldFromTheLast() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    rig.box.QueueEscs({sim::EscConfig{}});
    rig.box.SetSequenceGapPolls(20);
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    sets.EachAction()->trigger();
    QVERIFY(TickUntil(rig, [&] {
        return rig.box.EscsToCome() == 0 && rig.box.EscState().paramReads > 0 &&
               rig.dialog->GetSession().State().exchangeStep == ExchangeStep::Polling;
    }));
    QCOMPARE(rig.box.EscState().versionQueries, 1);  // the next ESC was read
    QVERIFY(sets.Sequence().Results().empty());
    QVERIFY(rig.dialog->GetStatusLine()->Text().startsWith("An ESC answered again with the settings of the last one"));
    sets.EachAction()->trigger();
}

QTEST_MAIN(NamedSetsTest)
#include "named_sets_test.moc"
