// The small status field and the status line never disagree, and the field
// never shows a cut text: after each command of a table, in both languages,
// the field holds the line's words whole where they fit, else the outcome's
// short form ("OK", "Error", a count) where that fits, else nothing,
// measured against the field's own width.
#include <QFile>
#include <QTest>
#include <functional>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/status_line.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// The line is the reference: the test derives from it, and from the field's width, what the field
// must show.
QString Line(test::DialogRig& rig) { return rig.dialog->GetStatusLine()->Text(); }
QString Field(test::DialogRig& rig) { return QString::fromStdString(rig.dialog->View().Text(ids::kStatusField)); }

// Ticks before it looks, so a command gets at least one exchange before a session that seems idle
// is taken as settled. Both conditions count: no write still waits for its read-back, and the
// engine is back at Polling.
bool Settled(test::DialogRig& rig, int maxTicks = 300) {
    const Session& session = rig.dialog->GetSession();
    for (int i = 0; i < maxTicks; ++i) {
        rig.ExchangeTicks(1);
        if (!session.WriteAwaitingReadBack() && session.State().exchangeStep == ExchangeStep::Polling) return true;
    }
    // The bound ends the wait for a session that does not settle, and the step then fails under
    // its own name.
    return false;
}

// One command and the short form its outcome has.
struct Step {
    const char* name;
    // Acts on the state the earlier steps left behind; false, when a command or a wait in it did
    // not succeed, ends the test with the step's name.
    std::function<bool(test::ConnectedWindow&)> run;
    // A function and not a fixed text, because the language changes within the table: it is called
    // after run and looks its word up at that moment.
    std::function<QString(test::DialogRig&)> brief;
};

QString Done(test::DialogRig& rig) { return test::BriefWord(rig, "okey"); }
QString Problem(test::DialogRig& rig) { return test::BriefWord(rig, "fieldProblem"); }
// With an empty brief StatusFieldFor has two outcomes left: the whole line or nothing.
QString NoBrief(test::DialogRig&) { return {}; }

}  // namespace

class StatusFieldTest : public QObject {
    Q_OBJECT
private slots:
    void fieldAndLineNeverDisagree_data();
    void fieldAndLineNeverDisagree();
};

// The whole table runs once from each language; its "language switched" step then goes over to the
// other one.
void StatusFieldTest::fieldAndLineNeverDisagree_data() {
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

// One window goes through all steps in order, and they depend on each other: export writes the
// file that import reads, the refused Send leaves a write pending that the next two steps hold up
// and then finish, and the unplugged box has to come last because nothing connects it again.
void StatusFieldTest::fieldAndLineNeverDisagree() {
    QFETCH(bool, chinese);
    test::ConnectedWindow rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    // Switched before the first step, so that even the words for connecting are checked in the
    // row's language.
    if (chinese) QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    app::QtControlView& view = rig.dialog->View();
    // Without an extension: the export step expects to find the name with ".cfg" added, and import
    // is given that full name.
    const QString file = rig.folder.Path() + "/esc";
    const std::vector<Step> steps = {
        {"connect", [](test::ConnectedWindow& r) { return r.ConnectEsc(); }, Done},
        {"read",
         [](test::ConnectedWindow& r) { return r.dialog->RunCommand(ids::kReadButton) && Settled(r); }, Done},
        {"send",
         [&](test::ConnectedWindow& r) {
             view.ListSelect(ids::kBrakeList, 2);
             return r.dialog->RunCommand(ids::kSendButton) && Settled(r);
         },
         Done},
        {"restore defaults",
         [](test::ConnectedWindow& r) { return r.dialog->RunCommand(ids::kCmdRestore) && Settled(r); }, Done},
        {"export",
         [&](test::ConnectedWindow& r) {
             // The name has to be set before the command runs, since the command asks for it while
             // it runs.
             r.dialog->Host().SetNextFileName(file.toStdString());
             return r.dialog->RunCommand(ids::kCmdExportData) && QFile::exists(file + ".cfg");
         },
         Done},
        {"import",
         [&](test::ConnectedWindow& r) {
             // Moves the list off its present position first (0 becomes 1, any other becomes 0),
             // so the import finds a panel that differs from the file.
             view.ListSelect(ids::kBrakeList, view.ListSelection(ids::kBrakeList) == 0 ? 1 : 0);
             r.dialog->Host().SetNextFileName((file + ".cfg").toStdString());
             return r.dialog->RunCommand(ids::kCmdImportData);
         },
         Done},
        {"refused while reading back",
         [](test::ConnectedWindow& r) {
             r.dialog->View().ListSelect(ids::kBrakeList, 3);
             if (!r.dialog->RunCommand(ids::kSendButton)) return false;
             // Three ticks into the first write its read-back is still due, so the second Send
             // comes too early. The check after it proves that the write was still pending then,
             // and that the refusal did not end it.
             r.ExchangeTicks(3);
             return r.dialog->RunCommand(ids::kSendButton) && r.dialog->GetSession().WriteAwaitingReadBack();
         },
         NoBrief},
        {"the pause before the read-back ends",
         [](test::ConnectedWindow& r) {
             r.box.SetSilent(true);  // the read-back waits for an ESC that takes its time
             const Session& session = r.dialog->GetSession();
             // Stops at the tick on which the parameter read begins; a read that does not begin
             // within 200 ticks is caught by the return below.
             for (int i = 0; i < 200 && session.State().exchangeStep != ExchangeStep::ParamRead; ++i)
                 r.ExchangeTicks(1);
             r.ExchangeTicks(2);
             return session.State().exchangeStep == ExchangeStep::ParamRead && session.WriteAwaitingReadBack();
         },
         NoBrief},
        {"read back",
         [](test::ConnectedWindow& r) {
             // The box answers again, so the read held up by the step before can end and the write
             // be checked at last.
             r.box.SetSilent(false);
             return Settled(r);
         },
         Done},
        {"a value the ESC does not store",
         [](test::ConnectedWindow& r) {
             // Byte 3 is the brake force. The list is set to 1 but the box keeps another value, so
             // the read-back differs in one parameter.
             r.box.ClampStoredByte(3, 0);
             r.dialog->View().ListSelect(ids::kBrakeList, 1);
             return r.dialog->RunCommand(ids::kSendButton) && Settled(r);
         },
         [](test::DialogRig& r) {
             // The 1 fills the text's placeholder: one value was not stored.
             return QString::fromStdString(r.dialog->GetSession().LanguageText("fieldNotStored")).arg(1);
         }},
        {"language switched",
         [chinese](test::ConnectedWindow& r) {
             // From here on the flag no longer tells the window's language, only the one it began
             // with.
             return r.dialog->RunCommand(chinese ? ids::kCmdEnglish : ids::kCmdChinese);
         },
         Done},
        {"reread in the other language", [](test::ConnectedWindow& r) { return Settled(r); }, Done},
        {"box unplugged",
         [](test::ConnectedWindow& r) {
             r.box.Unplug();
             for (int i = 0; i < 20 && r.dialog->GetSession().State().linkReady; ++i) r.ExchangeTicks(1);
             // Notices are delivered by hand here; the two ticks after them run before the texts
             // are compared.
             r.dialog->GetSession().PumpDeviceNotices();
             r.ExchangeTicks(2);
             return !r.dialog->GetSession().State().linkReady;
         },
         Problem},
    };
    for (const Step& step : steps) {
        QVERIFY2(step.run(rig), step.name);
        const QString line = Line(rig);
        const QString field = Field(rig);
        const QString brief = step.brief(rig);
        // An empty line would fit the field and match an empty field, so the comparison below
        // would pass with nothing shown at all.
        QVERIFY2(!line.isEmpty(), step.name);
        // Nothing shown is cut, and nothing needs the pointer to be read.
        QVERIFY2(field.isEmpty() || test::StatusFieldHolds(rig, field), qPrintable(field));
        QVERIFY2(view.Widget(ids::kStatusField)->toolTip().isEmpty(), step.name);
        // The field says the line's words, or the outcome's short form.
        QVERIFY2(field == test::StatusFieldFor(rig, line, brief),
                 qPrintable(QString("%1: field '%2', line '%3'").arg(step.name, field, line)));
    }
}

QTEST_MAIN(StatusFieldTest)
#include "status_field_test.moc"
