// The named sets' outcomes stand whole in the status line, as every other
// command's do: saved, deleted, refused for another kind, and what a run
// over each ESC connected next did to each, as a short list.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/named_sets_menu.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/status_line.h"
#include "files/named_sets.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// The tests give the named sets' menu its answers in advance, run a command and compare two views
// of the outcome: the whole text in the status line, and the shorter text in the panel's status
// field. Sets are stored on disk in a temporary data folder shared by the tests, so a set can
// outlive the window that saved it. A run over several ESCs goes forward only while the test ticks
// the exchange and pumps the menu.
QString Line(test::DialogRig& rig) { return rig.dialog->GetStatusLine()->Text(); }

QString Field(test::DialogRig& rig) { return QString::fromStdString(rig.dialog->View().Text(ids::kStatusField)); }

// Each round advances the exchange by one tick and then lets the sets' menu act on the result. The
// condition is tested before every tick, so one that already holds costs none, and once more at
// the end, so success on the last tick counts.
bool TickUntil(test::DialogRig& rig, const std::function<bool()>& done, int maxTicks = 3000) {
    for (int i = 0; i < maxTicks && !done(); ++i) {
        rig.ExchangeTicks(1);
        rig.dialog->NamedSets().Pump();
    }
    return done();
}

}  // namespace

class SetOutcomesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    }
    // Qt Test runs this after each test function and each data row. The folder lasts as long as
    // the test object, so a leftover 'race' would otherwise meet the next save of that name.
    void cleanup() {
        std::string error;
        for (const NamedSetEntry& s : ListNamedSets(NamedSetsFolder())) DeleteNamedSet(NamedSetsFolder(), s.name, error);
    }
    void saveAndDeleteAreSaid_data();
    void saveAndDeleteAreSaid();
    void aSetOfAnotherKindChangesTheLine();
    void eachListsTheEscsInTheLine();

private:
    QTemporaryDir data_;
};

void SetOutcomesTest::saveAndDeleteAreSaid_data() {
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("deleted");
    QTest::newRow("English") << false << "Saved set 'race'." << "Deleted set 'race'.";
    QTest::newRow("Chinese") << true << QString::fromUtf8("已保存参数组“race”。")
                             << QString::fromUtf8("已删除参数组“race”。");
}

void SetOutcomesTest::saveAndDeleteAreSaid() {
    QFETCH(bool, chinese);
    QFETCH(QString, saved);
    QFETCH(QString, deleted);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    if (chinese) QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    sets.SetNextAnswer(QString("race"));
    sets.SaveSet();
    QCOMPARE(Line(rig), saved);
    QCOMPARE(Field(rig), test::StatusFieldFor(rig, saved, QString()));
    // Two answers are queued in the order they are used: the set's name, then the confirmation.
    sets.SetNextAnswer(QString("race"));
    sets.SetNextAnswer(QString());  // yes, delete it
    sets.DeleteSet();
    QVERIFY(ListNamedSets(NamedSetsFolder()).empty());
    QCOMPARE(Line(rig), deleted);
    QCOMPARE(Field(rig), test::StatusFieldFor(rig, deleted, QString()));
}

void SetOutcomesTest::aSetOfAnotherKindChangesTheLine() {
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
    rig.dialog->NamedSets().SetNextAnswer(QString("race"));
    rig.dialog->NamedSets().ApplySet();
    QCOMPARE(Line(rig), QString("Set 'race' is for ESC kind 2; the connected ESC is kind 3."));
}

void SetOutcomesTest::eachListsTheEscsInTheLine() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    sim::EscConfig turbo, car;
    turbo.kind = 3;
    // The queue's order fixes the numbering: the kind 3 ESC comes first and is left untouched, and
    // the three cars become ESC 2 to 4.
    rig.box.QueueEscs({turbo, car, car, car});
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    sets.EachAction()->trigger();
    // Results include ESCs left untouched, so two results here mean one skipped and one written,
    // and the line counts 1 ESC done. Four results later give 3 done.
    QVERIFY(TickUntil(rig, [&] { return sets.Sequence().Results().size() == 2; }));
    QCOMPARE(Line(rig), QString("ESC 1 is of kind 3: left untouched. ESC 2: written and checked. 1 ESC done."));
    // The field holds what fits: the count.
    QCOMPARE(Field(rig), QString("1 ESC done"));
    QVERIFY(TickUntil(rig, [&] { return sets.Sequence().Results().size() == 4; }));
    // The oldest results give way to the newest three.
    QCOMPARE(Line(rig), QString::fromUtf8("\u2026 ESC 2: written and checked. ESC 3: written and checked. "
                                          "ESC 4: written and checked. 3 ESCs done."));
    sets.EachAction()->trigger();
}

QTEST_MAIN(SetOutcomesTest)
#include "set_outcomes_test.moc"
