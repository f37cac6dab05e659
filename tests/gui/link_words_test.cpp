// Whatever stands between the window and the ESC, the status line says what
// is wrong and what to do, in the window's language, and the status field
// never says otherwise; a command refused for it names the same cause.
#include <QTest>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/status_line.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Sets a simulated box and ESC to one of eight faults and checks, word for word or by start and
// end, what the window then says. Reach() brings the fault about and Words() holds the text
// expected for it in both languages, so a change of wording or of fault has to be made in both.
// Time moves only through the rig's ticks: a test changes the box, ticks until the session has
// noticed, then reads the line and the field. Each test builds its own folder first and its rig
// second, so the rig is gone before its files are. The later tests cover outcomes other than link
// faults, such as a failed update or a value the ESC did not store.
enum class Fault { NoBox, OpenFails, BoxHeld, ReadsFail, NoEsc, SilentAfterRead, UnplugWhileIdle, LoaderOnly };

QString Line(test::DialogRig& rig) { return rig.dialog->GetStatusLine()->Text(); }

QString Field(test::DialogRig& rig) { return QString::fromStdString(rig.dialog->View().Text(ids::kStatusField)); }

// Ticks the exchange until done() or maxTicks.
template <typename Done>
bool TickUntil(test::DialogRig& rig, Done done, int maxTicks = 300) {
    // done() is asked before each tick, so a condition that already holds costs no tick.
    for (int i = 0; i < maxTicks && !done(); ++i) rig.ExchangeTicks(1);
    // Asked once more because the loop may have ended on the count: a condition met by tick 300
    // itself still passes. done() can thus run again after it was true and must have no side
    // effects.
    return done();
}

// Brings the rig to fault: the box and ESC as the fault leaves them, with
// the link looked at and the ESC polled long enough to count as gone.
bool Reach(test::DialogRig& rig, Fault fault) {
    Session& session = rig.dialog->GetSession();
    // Six faults only set up the box and go on to the shared ticks below; the other two need an
    // ESC that was connected first, and return from their own branch.
    switch (fault) {
    case Fault::NoBox: rig.box.SetBoxCount(0); break;
    case Fault::OpenFails: rig.box.SetOpenFails(true); break;
    case Fault::BoxHeld: rig.box.SetHeldBy("quorvex (PID 4242)"); break;
    case Fault::ReadsFail: rig.box.SetReadsFail(true); break;
    case Fault::NoEsc: rig.box.DetachEsc(); break;
    case Fault::LoaderOnly: rig.box.SetEscLoaderOnly(); break;
    case Fault::SilentAfterRead:
    case Fault::UnplugWhileIdle:
        // Without a connected ESC the wait below would end at once, as escConnected would be false
        // from the start, and the fault would never have been reached.
        if (!rig.ConnectEsc()) return false;
        if (fault == Fault::SilentAfterRead) {
            rig.box.SetSilent(true);
        } else {
            rig.box.Unplug();
            session.PumpDeviceNotices();  // the removal notice, as the window's watch hands it on
        }
        // Waits for the session itself to drop the ESC; if it is still connected after 300 ticks
        // the result is false and the caller's QVERIFY fails.
        return TickUntil(rig, [&] { return !session.State().escConnected; });
    }
    // These faults return true without looking at the session's state, so one that did not take
    // hold shows only when the caller compares the words.
    rig.LinkTick();
    rig.ExchangeTicks(100);  // the ESC's silent polls outlast the engine's limit
    return true;
}

// Both point to string literals, which last as long as the program, so the struct can be returned
// by value. The Chinese bytes are UTF-8 and need QString::fromUtf8.
struct Expected {
    const char* english;
    const char* chinese;
};

// The start of each fault's words: what is wrong, then what to do.
Expected Words(Fault fault) {
    switch (fault) {
    case Fault::NoBox:
    // A box pulled out after a read is told in the same words as one that was never there.
    case Fault::UnplugWhileIdle:
        return {"No link box is attached: plug the link box into a USB port of this computer.",
                "未连接编程盒：请把编程盒插到本电脑的 USB 口上。"};
    case Fault::OpenFails:
        // Neighbouring literals join into one string with nothing added, so the blank at the end
        // of a piece is part of the text compared.
        return {"The link box is attached but may not be opened (permission denied (simulated)). Install the udev rule: "
                "run quorvex-cli udev-rule | sudo tee /etc/udev/rules.d/70-quorvex.rules && sudo udevadm "
                "control --reload-rules && sudo udevadm trigger, then unplug the box and plug it in again.",
                "编程盒已插上，但没有权限打开（permission denied (simulated)）。请安装 udev 规则：运行 quorvex-cli udev-rule "
                "| sudo tee /etc/udev/rules.d/70-quorvex.rules && sudo udevadm control --reload-rules && sudo udevadm trigger，然后拔下编程盒再重新插上。"};
    case Fault::BoxHeld:
        // The holder's name must match what Reach() hands to SetHeldBy(). This detail stays
        // untranslated in the Chinese text too.
        return {"The link box is in use by another program; it is tried again until that program lets it go: "
                "/dev/hidraw-sim0: in use by quorvex (PID 4242)",
                "编程盒正被另一个程序使用；该程序释放后将自动重试连接： /dev/hidraw-sim0: in use by quorvex (PID 4242)"};
    case Fault::ReadsFail:
        return {"The link box opened, but reading its answer fails: unplug the box and plug it in again, if "
                "need be into another USB port.",
                "编程盒已打开，但读取它的应答失败：请拔下编程盒再重新插上，必要时换一个 USB 口。"};
    case Fault::NoEsc:
        return {"The link box answers, but no ESC does: check that the ESC is powered by its battery, that its "
                "lead is plugged into the box the right way round, and that its kind is supported.",
                "编程盒有应答，但电调没有应答：请检查电调是否已接上电池供电、电调的信号线是否以正确方向插在编程盒上，"
                "以及本工具是否支持这类电调。"};
    case Fault::SilentAfterRead:
        return {"The ESC stopped answering: check its battery and its lead to the link box. It is read again as "
                "soon as it answers.",
                "电调停止了应答：请检查它的电池和连接编程盒的信号线。电调一有应答就会重新读取参数。"};
    case Fault::LoaderOnly:
        return {"The ESC holds only its firmware loader and has no settings: press ESC Update and choose the "
                "firmware image made for this ESC.",
                "电调中只有固件引导程序，没有参数：请按“固件升级”并选择为这款电调制作的固件文件。"};
    }
    // The eight faults have all returned above; this covers a number outside the enum.
    return {"", ""};
}

}  // namespace

// Lets a Fault travel in a QVariant, which addColumn and QFETCH need. It must stand at global
// scope and ahead of the first use.
Q_DECLARE_METATYPE(Fault)

class LinkWordsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds a test's rows by name: the slot with _data added runs first, then the test
    // runs once for each row.
    void eachFaultIsSaid_data();
    void eachFaultIsSaid();
    void refusedReadNamesTheCause_data();
    void refusedReadNamesTheCause();
    void languageSwitchSaysItAgain();
    void failedUpdateKeepsItsMessage();
    void clampedWriteFieldAgreesWithTheLine();
    void refusedImageChangesTheLine_data();
    void refusedImageChangesTheLine();
    void loaderOnlyRefusalSaysWhatToDo_data();
    void loaderOnlyRefusalSaysWhatToDo();
};

void LinkWordsTest::eachFaultIsSaid_data() {
    // The columns' order and types must match the values streamed into each row below.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("chinese");
    const std::pair<const char*, Fault> faults[] = {
        {"no box", Fault::NoBox},           {"open fails", Fault::OpenFails},
        {"box held", Fault::BoxHeld},       {"reads fail", Fault::ReadsFail},
        {"no ESC", Fault::NoEsc},           {"silent after read", Fault::SilentAfterRead},
        {"unplug while idle", Fault::UnplugWhileIdle}, {"loader only", Fault::LoaderOnly},
    };
    for (const auto& [name, fault] : faults) {
        // Two rows for each fault, "no box, English" and "no box, Chinese" for instance, which
        // makes sixteen.
        QTest::newRow((std::string(name) + ", English").c_str()) << fault << false;
        QTest::newRow((std::string(name) + ", Chinese").c_str()) << fault << true;
    }
}

void LinkWordsTest::eachFaultIsSaid() {
    QFETCH(Fault, fault);
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    // The language is set before the fault, so the words are first made in it;
    // languageSwitchSaysItAgain() covers the other order.
    if (chinese) QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(Reach(rig, fault));
    const Expected words = Words(fault);
    QCOMPARE(Line(rig), QString::fromUtf8(chinese ? words.chinese : words.english));
    // The field never says otherwise: the words whole where they fit, else the problem's word.
    QCOMPARE(Field(rig), test::StatusFieldFor(rig, Line(rig), test::BriefWord(rig, "fieldProblem")));
}

void LinkWordsTest::refusedReadNamesTheCause_data() {
    QTest::addColumn<Fault>("fault");
    QTest::newRow("open fails") << Fault::OpenFails;
    QTest::newRow("no ESC") << Fault::NoEsc;
    QTest::newRow("unplug while idle") << Fault::UnplugWhileIdle;
}

void LinkWordsTest::refusedReadNamesTheCause() {
    QFETCH(Fault, fault);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(Reach(rig, fault));
    // Counted after the fault is reached, so that a box shown on the way there is not taken for
    // the refusal.
    const std::size_t before = rig.dialog->Host().Messages().size();
    rig.dialog->RunCommand(ids::kReadButton);
    QCOMPARE(rig.dialog->Host().Messages().size(), before + 1);
    const QString message = QString::fromStdString(rig.dialog->Host().Messages().back().text);
    // The message opens with the general refusal and ends with the very words the status line has
    // for this fault.
    QVERIFY2(message.startsWith("The link box or the ESC is not connected."), qPrintable(message));
    QVERIFY2(message.endsWith(QString::fromUtf8(Words(fault).english)), qPrintable(message));
}

void LinkWordsTest::languageSwitchSaysItAgain() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(Reach(rig, Fault::NoEsc));
    QCOMPARE(Line(rig), QString::fromUtf8(Words(Fault::NoEsc).english));
    // No tick follows the switch: the command itself must say the line anew in Chinese.
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QCOMPARE(Line(rig), QString::fromUtf8(Words(Fault::NoEsc).chinese));
    QCOMPARE(Field(rig), test::StatusFieldFor(rig, Line(rig), test::BriefWord(rig, "fieldProblem")));
    // The ESC answers again: the read's outcome replaces the words.
    rig.box.AttachEsc({});
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().State().paramsLoaded; }));
    rig.ExchangeTicks(2);
    QCOMPARE(Line(rig), QString::fromUtf8("已读取电调参数。"));
}

void LinkWordsTest::failedUpdateKeepsItsMessage() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    rig.box.SilentAfterBlocks(2);
    const QString image = folder.Path() + "/image.hgm";
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Fills the image with a pattern cut to one byte each: at i = 40, 280 + 3 = 283 is stored as
    // 27.
    for (int i = 0; i < 3000; ++i) file.putChar(char(i * 7 + i / 13));
    // Writes out what QFile still buffers, before the update reads the file.
    file.close();
    // The file name has to be waiting before the command runs, as the host gives it in place of a
    // file dialog.
    rig.dialog->Host().SetNextFileName(image.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kUpdateButton));
    Session& session = rig.dialog->GetSession();
    QVERIFY(TickUntil(rig, [&] { return session.LastUpdateOutcome() == UpdateOutcome::EscSilent; }, 3000));
    const QString message = Line(rig);
    QVERIFY2(message.startsWith("The firmware update failed"), qPrintable(message));
    // As many ticks as Reach() gives a silent ESC to count as gone; the failure must outlast them
    // and not give way to the words for a missing ESC.
    rig.ExchangeTicks(100);
    QCOMPARE(Line(rig), message);
}

void LinkWordsTest::clampedWriteFieldAgreesWithTheLine() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    rig.box.ClampStoredByte(3, 0);  // this ESC keeps brake 0 whatever it is sent
    rig.dialog->View().ListSelect(ids::kBrakeList, 3);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    Session& session = rig.dialog->GetSession();
    // Both conditions are needed: the read-back is in, and the exchange has gone back to polling.
    QVERIFY(TickUntil(rig, [&] {
        return !session.WriteAwaitingReadBack() && session.State().exchangeStep == ExchangeStep::Polling;
    }));
    rig.ExchangeTicks(5);
    // Brake 3 was sent and 0 is read back, so exactly one value differs.
    QVERIFY2(Line(rig).startsWith("The ESC did not store 1 of the values sent"), qPrintable(Line(rig)));
    // The last argument is the short text for a field too narrow for the whole line.
    QCOMPARE(Field(rig), test::StatusFieldFor(rig, Line(rig), "1 not stored"));
}

void LinkWordsTest::refusedImageChangesTheLine_data() {
    QTest::addColumn<bool>("empty");  // else a folder, which cannot be read as a file
    QTest::addColumn<QString>("words");
    QTest::newRow("empty file") << true << "The image file is empty; nothing was sent to the ESC.";
    QTest::newRow("unreadable") << false
                                << "The image file cannot be read (it was moved, removed or is not a file); "
                                   "nothing was sent to the ESC.";
}

void LinkWordsTest::refusedImageChangesTheLine() {
    QFETCH(bool, empty);
    QFETCH(QString, words);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    QString image = folder.Path() + "/image.hgm";
    if (empty) {
        QFile file(image);
        // Opening for writing creates the file with no bytes in it; it is closed at the end of
        // this block, before the update looks at it.
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        image = folder.Path() + "/res";
    }
    rig.dialog->Host().SetNextFileName(image.toStdString());
    rig.dialog->RunCommand(ids::kUpdateButton);
    rig.ExchangeTicks(3);
    QCOMPARE(Line(rig), words);
    QVERIFY(rig.box.EscState().paramWrites.empty());
}

void LinkWordsTest::loaderOnlyRefusalSaysWhatToDo_data() {
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("words");
    QTest::newRow("English") << false
                             << "Not possible: the ESC holds only its firmware loader and has no settings. Press "
                                "ESC Update and choose the firmware image made for this ESC.";
    QTest::newRow("Chinese") << true
                             << QString::fromUtf8("无法执行：电调中只有固件引导程序，没有参数。请按“固件升级”并选择为这款电调制作的固件文件。");
}

void LinkWordsTest::loaderOnlyRefusalSaysWhatToDo() {
    QFETCH(bool, chinese);
    QFETCH(QString, words);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    if (chinese) QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(Reach(rig, Fault::LoaderOnly));
    // Read Setting is greyed; the table refuses it all the same when it comes.
    rig.dialog->GetSession().ReadSetting();
    // The refusal has words of its own, starting "Not possible:", which take the place of those
    // Words() gives for this fault.
    QCOMPARE(Line(rig), words);
    QCOMPARE(Field(rig), test::StatusFieldFor(rig, Line(rig), QString()));
}

// Supplies main() with a Qt application. The .moc include after it is needed because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_MAIN(LinkWordsTest)
#include "link_words_test.moc"
