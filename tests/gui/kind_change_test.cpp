// An ESC of another kind behind the lead, after a silence that counts as
// gone or after an update, gets the panel its kind gets as the first ESC
// read: for every pair of kinds, both ways.
#include <QTest>
#include <QWidget>
#include <map>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "panel/param_controls.h"
#include "params/param_table.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

constexpr int kGoneSilentPolls = 70;  // past the 52 polls that count as gone

// What the panel shows of every control: shown, enabled, place, items.
struct ControlState {
    bool shown;
    bool enabled;
    Rect rect;
    int items;
    // Compares member by member, so it relies on Rect having an equality of its own. Both the
    // whole-map comparison in the tests and the per-control one in Differences rest on it.
    bool operator==(const ControlState&) const = default;
};
using PanelState = std::map<int, ControlState>;

// Walks the dialog template and asks the view about each control, so the result has one entry per
// control id whether the control is shown or not. Two states taken this way have the same keys,
// which Differences relies on.
PanelState StateOf(app::CQuorvexDlg& dialog) {
    PanelState state;
    app::QtControlView& view = dialog.View();
    // A hidden list's items are nobody's to see.
    for (const ControlSpec& spec : DialogTemplate()) {
        // Read once and kept, because it is both compared itself and decides whether the item
        // count is taken or set to 0.
        const bool shown = view.IsVisible(spec.id);
        state[spec.id] = {shown, view.IsEnabled(spec.id), view.ControlRect(spec.id),
                          shown ? view.ListCount(spec.id) : 0};
    }
    const Rect window = view.WindowRect();
    // Key 0 stands for the window, so a template control with id 0 would be overwritten here. Only
    // width and height go in, with left and top set to 0: two windows of equal size at different
    // places on the screen must compare equal.
    state[0] = {true, true, {0, 0, window.Width(), window.Height()}, 0};
    return state;
}

// Names the controls that differ, each value as got/want; an empty text means none do. The walk
// follows want, and at() throws if got lacks an id.
QString Differences(const PanelState& got, const PanelState& want) {
    QString text;
    for (const auto& [id, w] : want) {
        const ControlState& g = got.at(id);
        if (g == w) continue;
        // Each arg() fills the lowest-numbered marker still left, so the order of the calls must
        // follow the numbers in the text. A list with 3 items where 4 were wanted ends in "items
        // 3/4".
        text += QString(" %1: shown %2/%3 enabled %4/%5 rect %6,%7,%8,%9/%10,%11,%12,%13 items %14/%15;")
                    .arg(id).arg(g.shown).arg(w.shown).arg(g.enabled).arg(w.enabled)
                    .arg(g.rect.left).arg(g.rect.top).arg(g.rect.right).arg(g.rect.bottom)
                    .arg(w.rect.left).arg(w.rect.top).arg(w.rect.right).arg(w.rect.bottom)
                    .arg(g.items).arg(w.items);
    }
    return text;
}

// Asks before each tick, so a condition that already holds costs no tick, and asks once more after
// the last one, so a condition met by the final tick still counts.
bool TickUntil(test::DialogRig& rig, const std::function<bool()>& done, int maxTicks) {
    for (int tick = 0; tick < maxTicks; ++tick) {
        if (done()) return true;
        rig.ExchangeTicks(1);
    }
    return done();
}

// The kind alone is not enough: the parameters must be loaded and the engine back to polling, or
// the panel could be captured halfway through a read. It returns at once if the state already
// fits, so waiting for a change needs a kind that differs from the current one.
bool ReadKind(test::DialogRig& rig, std::uint8_t kind) {
    return TickUntil(rig, [&] {
        const EngineState& s = rig.dialog->GetSession().State();
        return s.kind == kind && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling;
    }, 3000);
}

// The panel of kind read first in a window of its own.
const PanelState& FirstReadPanel(std::uint8_t kind) {
    // Kept for the whole run, so each kind is connected once however many rows want it. Inserting
    // into a std::map leaves references to its other entries valid, so callers may hold the one
    // returned.
    static std::map<std::uint8_t, PanelState> panels;
    auto found = panels.find(kind);
    if (found != panels.end()) return found->second;
    sim::EscConfig esc;
    esc.kind = kind;
    test::DialogRig rig(esc);
    rig.dialog->show();
    // QVERIFY returns without a value and cannot be used in a function that returns a reference,
    // hence the abort.
    if (!rig.ConnectEsc()) qFatal("no ESC of kind %d", kind);
    return panels[kind] = StateOf(*rig.dialog);
}

const std::uint8_t kKinds[] = {ESC_AIR, ESC_CAR, ESC_CAR_TURBO, ESC_AIR_BEC, ESC_MULTI, 6};

}  // namespace

class KindChangeTest : public QObject {
    Q_OBJECT
private slots:
    void panelAfterASwapIsTheFirstReadOne_data();
    void panelAfterASwapIsTheFirstReadOne();
    void panelAfterAnUpdateIsTheFirstReadOne_data();
    void panelAfterAnUpdateIsTheFirstReadOne();
};

namespace {

// Gives every ordered pair of different kinds: 6 kinds with 5 others each make 30 rows. Equal
// pairs must stay out, since ReadKind would accept the state from before the swap or update. The
// values are cast to int to match the column type.
void PairRows() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    for (std::uint8_t a : kKinds)
        for (std::uint8_t b : kKinds)
            if (a != b) QTest::newRow(qPrintable(QString("%1 then %2").arg(a).arg(b))) << int(a) << int(b);
}

// Every parameter of the kind stands in a control the user sees and can
// change, and Send Setting writes what the panel shows.
void ExpectSendWritesThePanel(test::DialogRig& rig, std::uint8_t kind) {
    // A failing QVERIFY in here leaves only this helper, not the test that called it. Both tests
    // call it last, so nothing runs on after a failure.
    const std::vector<ParamSpec>& params = ParamTable(kind);
    for (const ParamSpec& spec : params) {
        QVERIFY2(rig.dialog->View().IsVisible(ControlOf(spec.id)) && rig.dialog->View().IsEnabled(ControlOf(spec.id)),
                 spec.name);
    }
    // A kind without parameters has no list to change and nothing to send.
    if (params.empty()) return;
    // A list the user changes goes out as shown.
    const ParamSpec* list = nullptr;
    // The last list that fits is taken. It needs at least two items, so that there is another one
    // to choose.
    for (const ParamSpec& spec : params)
        if (spec.form == ParamForm::List && rig.dialog->View().ListCount(ControlOf(spec.id)) > 1) list = &spec;
    QVERIFY(list != nullptr);
    const int now = rig.dialog->View().ListSelection(ControlOf(list->id));
    // Picks an item other than the current one: 0 becomes 1, and any other, say 3, becomes 0. Both
    // exist because the list has more than one item.
    rig.dialog->View().ListSelect(ControlOf(list->id), now == 0 ? 1 : 0);
    // Counted before the command, so the check below finds exactly one write added by this send.
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes + 1);
    QVERIFY(ReadKind(rig, kind));
    QCOMPARE(rig.dialog->GetSession().LastWriteCheck().Differing().size(), std::size_t(0));
    // The choice must outlast the read after the write; a panel that fell back to the old value
    // would show the former selection.
    QCOMPARE(rig.dialog->View().ListSelection(ControlOf(list->id)), now == 0 ? 1 : 0);
}

}  // namespace

void KindChangeTest::panelAfterASwapIsTheFirstReadOne_data() { PairRows(); }

void KindChangeTest::panelAfterASwapIsTheFirstReadOne() {
    QFETCH(int, before);
    QFETCH(int, after);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    // Taken before this test's own rig exists; the window used for the reference is gone once the
    // call returns.
    const PanelState& want = FirstReadPanel(static_cast<std::uint8_t>(after));
    sim::EscConfig first, next;
    first.kind = static_cast<std::uint8_t>(before);
    next.kind = static_cast<std::uint8_t>(after);
    test::DialogRig rig(first);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    rig.box.SwapEscAfterSilence(kGoneSilentPolls, next);
    QVERIFY(ReadKind(rig, next.kind));
    // Captured before ExpectSendWritesThePanel, which changes a list selection.
    const PanelState got = StateOf(*rig.dialog);
    QVERIFY2(got == want, qPrintable(Differences(got, want)));
    ExpectSendWritesThePanel(rig, next.kind);
}

void KindChangeTest::panelAfterAnUpdateIsTheFirstReadOne_data() { PairRows(); }

void KindChangeTest::panelAfterAnUpdateIsTheFirstReadOne() {
    QFETCH(int, before);
    QFETCH(int, after);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const PanelState& want = FirstReadPanel(static_cast<std::uint8_t>(after));
    sim::EscConfig esc;
    esc.kind = static_cast<std::uint8_t>(before);
    esc.kindAfterUpdate = static_cast<std::uint8_t>(after);
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    rig.dialog->Host().SetAnswerAll(true);  // no backup question is to stop it
    // Started only says that the update has begun. The ticks inside ReadKind carry it through,
    // until the state reports the kind set in kindAfterUpdate.
    QVERIFY(rig.dialog->GetSession().BeginFirmwareUpdateImage(std::vector<std::uint8_t>(1000, 0x5A)) ==
            CommandResult::Started);
    QVERIFY(ReadKind(rig, esc.kindAfterUpdate));
    const PanelState got = StateOf(*rig.dialog);
    QVERIFY2(got == want, qPrintable(Differences(got, want)));
    ExpectSendWritesThePanel(rig, esc.kindAfterUpdate);
}

QTEST_MAIN(KindChangeTest)
#include "kind_change_test.moc"
