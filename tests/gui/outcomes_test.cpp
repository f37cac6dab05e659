// Every command ends with a text the user can read whole in the status line
// along the bottom of the window; a refusal gives its real reason and keeps
// it until the next outcome; an ESC of a kind the tool does not know is named.
#include <QFile>
#include <QTest>

#include "app/presenter/outcome_reporter.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/status_line.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"
#include "tests/support/firmware_like.h"

using namespace quorvex;

namespace {

QString Line(test::DialogRig& rig) { return rig.dialog->GetStatusLine()->Text(); }

std::string Field(test::DialogRig& rig, int id) { return rig.dialog->View().Text(id); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Ticks until the write awaiting its read-back is back; false after maxTicks.
bool FinishWrite(test::DialogRig& rig, int maxTicks = 200) {
    for (int i = 0; i < maxTicks; ++i) {
        rig.ExchangeTicks(1);
        if (!rig.dialog->GetSession().WriteAwaitingReadBack() &&
            rig.dialog->GetSession().State().exchangeStep == ExchangeStep::Polling)
            return true;
    }
    return false;
}

}  // namespace

class OutcomesTest : public QObject {
    Q_OBJECT
private slots:
    void statusLineSitsBelowTheClientArea();
    void longTextsWrapWithinTheStrip();
    void everyCommandEndsWithAnOutcome();
    void refusalDuringTheReadBackSaysSoAndStays_data();
    void refusalDuringTheReadBackSaysSoAndStays();
    void unknownKindIsNamed_data();
    void unknownKindIsNamed();
    void updateShowsTheBackupPath();
    void chineseOutcomes();
};

void OutcomesTest::statusLineSitsBelowTheClientArea() {
    test::ConnectedWindow rig;
    QVERIFY(rig.Open());
    app::StatusLine* line = rig.dialog->GetStatusLine();
    QVERIFY(line->isVisible());
    QVERIFY(line->StripHeight() >= app::StatusLine::kLines * line->fontMetrics().lineSpacing());
    QCOMPARE(line->geometry().bottom(), rig.dialog->height() - 1);
    // The panel's own size is what the layout asked; the strip adds to it.
    QCOMPARE(rig.dialog->View().WindowRect().Height() + line->StripHeight(), rig.dialog->frameGeometry().height());
    QCOMPARE(line->width(), rig.dialog->width());
    // The client area keeps the height it had without the strip.
    const QRect client = rig.dialog->Client()->geometry();
    QCOMPARE(client.bottom() + 1, line->geometry().top());
    QVERIFY(rig.dialog->View().ControlRect(ids::kStatusField).bottom <= client.height());
}

void OutcomesTest::longTextsWrapWithinTheStrip() {
    test::ConnectedWindow rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    app::StatusLine* line = rig.dialog->GetStatusLine();
    // A message with a long path without blanks, as after a failed update.
    const QString text = "The link box was unplugged during the firmware update. Plug it in again, keep "
                         "the ESC powered and start the update again. The settings saved before the "
                         "update are in this file: /home/someone/.local/share/quorvex/backups/"
                         "esc-kind2-2026-12-16T18-52-47.json";
    line->SetText(text);
    QCOMPARE(line->Text(), text);
    QVERIFY2(line->TextHeight() <= line->TextRect().height(),
             qPrintable(QString("%1 > %2").arg(line->TextHeight()).arg(line->TextRect().height())));
}

void OutcomesTest::everyCommandEndsWithAnOutcome() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    QCOMPARE(Line(rig), QString("The ESC's settings were read."));

    // Read Setting: the status field says "OK", the line what happened.
    QVERIFY(rig.dialog->RunCommand(ids::kReadButton));
    QCOMPARE(Line(rig), QString("Reading parameters..."));
    QVERIFY(FinishWrite(rig));
    QCOMPARE(Field(rig, ids::kStatusField), std::string("OK"));
    QCOMPARE(Line(rig), QString("The ESC's settings were read."));

    // Send Setting with a changed brake.
    view.ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QCOMPARE(Line(rig), QString("Sending parameters..."));
    QVERIFY(FinishWrite(rig));
    QCOMPARE(Line(rig), QString("Settings sent; the ESC stored every value as sent."));

    // Restore Default Data is named as such.
    QVERIFY(rig.dialog->RunCommand(ids::kCmdRestore));
    QVERIFY(FinishWrite(rig));
    QCOMPARE(Line(rig), QString("Default settings written; the ESC stored every value."));

    // Export names the file it wrote.
    const QString chosen = rig.folder.Path() + "/esc";
    rig.dialog->Host().SetNextFileName(chosen.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdExportData));
    QVERIFY(QFile::exists(chosen + ".cfg"));
    QCOMPARE(Line(rig), "Saved the settings to " + chosen + ".cfg");

    // Import says how many values the file changed, and what to do next.
    for (int list : {ids::kBrakeList, ids::kMotorTimingList})
        view.ListSelect(list, view.ListSelection(list) == 0 ? 1 : 0);
    rig.dialog->Host().SetNextFileName((chosen + ".cfg").toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdImportData));
    QCOMPARE(Line(rig), "Loaded " + chosen + ".cfg: 2 values changed; press Send Setting to write them to the ESC.");
    rig.dialog->Host().SetNextFileName((chosen + ".cfg").toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdImportData));
    QCOMPARE(Line(rig), "Loaded " + chosen + ".cfg: no value changed.");

    // A file that cannot be read is said so, not passed over.
    rig.dialog->Host().SetNextFileName((rig.folder.Path() + "/missing.cfg").toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdImportData));
    QCOMPARE(Line(rig), "Nothing loaded: this file cannot be read: " + rig.folder.Path() + "/missing.cfg");
    QVERIFY(rig.dialog->Host().Messages().empty());

    // A language switch; its reread of the ESC is no outcome of its own.
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QCOMPARE(Line(rig), QString("界面文字已切换为中文。"));
    QVERIFY(FinishWrite(rig));
    QCOMPARE(Line(rig), QString("界面文字已切换为中文。"));
    QVERIFY(rig.dialog->RunCommand(ids::kCmdEnglish));
    QCOMPARE(Line(rig), QString("Texts are now in English."));
}

void OutcomesTest::refusalDuringTheReadBackSaysSoAndStays_data() {
    QTest::addColumn<bool>("duringRead");
    QTest::newRow("while the write settles") << false;
    QTest::newRow("while its read-back is read") << true;
}

void OutcomesTest::refusalDuringTheReadBackSaysSoAndStays() {
    QFETCH(bool, duringRead);
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    Session& session = rig.dialog->GetSession();
    rig.dialog->View().ListSelect(ids::kBrakeList, 3);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    rig.ExchangeTicks(3);
    // The read-back waits for an ESC that takes its time to answer.
    rig.box.SetSilent(true);
    auto pauseOver = [&] { return Field(rig, ids::kStatusField) == "OK"; };
    if (duringRead) {
        for (int i = 0; i < 200 && !pauseOver(); ++i) rig.ExchangeTicks(1);
        QCOMPARE(session.State().exchangeStep, ExchangeStep::ParamRead);
    } else {
        QCOMPARE(session.State().exchangeStep, ExchangeStep::Settle);
    }
    QVERIFY(session.WriteAwaitingReadBack());
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);  // nothing sent
    const QString reason = "Not now: the settings just sent are being read back.";
    QCOMPARE(Line(rig), reason);
    QCOMPARE(Q(Field(rig, ids::kStatusField)), test::StatusFieldFor(rig, reason, QString()));
    // The pause's "OK" before the read-back does not replace the reason.
    for (int i = 0; i < 200 && !pauseOver(); ++i) rig.ExchangeTicks(1);
    rig.ExchangeTicks(2);
    QCOMPARE(Line(rig), reason);
    rig.box.SetSilent(false);
    QVERIFY(FinishWrite(rig));
    QCOMPARE(Line(rig), QString("Settings sent; the ESC stored every value as sent."));
}

void OutcomesTest::unknownKindIsNamed_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("6") << 6;
    QTest::newRow("200") << 200;
}

void OutcomesTest::unknownKindIsNamed() {
    QFETCH(int, kind);
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind);
    test::ConnectedWindow rig(esc);
    QVERIFY(rig.ConnectEsc());
    const QString text =
        QString("This tool does not know ESC kind %1; its parameters cannot be shown.").arg(kind);
    QCOMPARE(Line(rig), text);
    QCOMPARE(Q(Field(rig, ids::kStatusField)), test::StatusFieldFor(rig, text, QString()));
    const app::LampFlags lamps = rig.dialog->LampState();
    QVERIFY(lamps.linkReady && lamps.escConnected);  // the lamps say what they always said
}

void OutcomesTest::updateShowsTheBackupPath() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    qputenv("XDG_DATA_HOME", folder.Path().toUtf8());
    test::DialogRig rig;
    rig.box.SetUpdateResetsParams(true);  // the settings change: the window offers them back
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    view.ListSelect(ids::kBrakeList, view.ListSelection(ids::kBrakeList) == 0 ? 1 : 0);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(FinishWrite(rig));
    const QString image = folder.Path() + "/image.hgm";
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(test::FirmwareLikeImage(2000)));
    file.close();
    rig.dialog->Host().SetNextAnswer(false);  // do not write the settings back
    rig.dialog->Host().SetNextFileName(image.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kUpdateButton));
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());
    for (int i = 0; i < 2000 && rig.dialog->GetSession().LastUpdateOutcome() != UpdateOutcome::Done; ++i)
        rig.ExchangeTicks(1);
    QCOMPARE(rig.dialog->GetSession().LastUpdateOutcome(), UpdateOutcome::Done);
    const QString backup = Q(rig.dialog->GetSession().LastBackupPath());
    QVERIFY(backup.startsWith(folder.Path()));
    QVERIFY2(Line(rig).startsWith("Firmware updated.") && Line(rig).endsWith(backup), qPrintable(Line(rig)));
    for (int i = 0; i < 200 && rig.dialog->Host().Messages().empty(); ++i) rig.ExchangeTicks(1);
    QCOMPARE(int(rig.dialog->Host().Messages().size()), 1);  // the offer to write them back
    QCOMPARE(Line(rig), "The saved settings were not written back; they are in this file: " + backup);
    qunsetenv("XDG_DATA_HOME");
}

void OutcomesTest::chineseOutcomes() {
    test::ConnectedWindow rig;
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    QCOMPARE(Line(rig), QString("已读取电调参数。"));
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(FinishWrite(rig));
    QCOMPARE(Line(rig), QString("参数已发送，电调已全部按发送的值保存。"));
}

QTEST_MAIN(OutcomesTest)
#include "outcomes_test.moc"
