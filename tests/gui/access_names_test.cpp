// What a screen reader hears: every control a user can reach has a name in
// the window's language, read through QAccessible as a screen reader asks
// for it.  Lists and number fields are named by the caption above them, not
// by their item; the toolbar's picture buttons by their tips; the lamps by
// their state, which follows the link; the outcome strip carries its text.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>

#include "app/qt_control_view.h"
#include "app/status_line.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Runs the window against a simulated ESC and compares what QAccessible reports with the captions
// on screen, the language file and fixed lists of words. Said asks for a name, value or
// description, Caption reads the label as it stands at that moment, and Section reads the expected
// texts straight from language.ini, independently of the program's own reader. The work folder has
// to be filled before the rig is built, and the link connected before the controls' contents are
// checked. A language switch starts another read of the ESC, so the full check lets Settle tick
// until that is done.
QMap<QString, QString> Section(const QString& path, const QString& name) {
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return values;
    QTextStream in(&file);
    QString current;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The brackets are cut off by position: "[chinese]" has 9 characters, so the 7 after the
        // first give chinese.
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2);
        } else if (current == name && line.contains('=') && !line.startsWith(';')) {
            // The split is at the first equals sign, so a value may contain more of them. A key
            // repeated in the section takes its last value.
            const qsizetype eq = line.indexOf('=');
            values.insert(line.left(eq), line.mid(eq + 1));
        }
    }
    return values;
}

// An object without an interface gives a marker text instead of a null access, so the comparison
// fails and shows the reason.
QString Said(QObject* object, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(what) : QString("<no interface>");
}

QWidget* Control(test::DialogRig& rig, int id) { return rig.dialog->View().Widget(id); }

// The text is read from the label at each call, so after a language switch it is the new caption.
// A wrong id gives a marker that names it.
QString Caption(test::DialogRig& rig, int label) {
    auto* widget = qobject_cast<QLabel*>(Control(rig, label));
    return widget ? widget->text().trimmed() : QString("<no label %1>").arg(label);
}

// Both members are control ids, so one table serves both languages; the caption itself is looked
// up during the test.
struct Named {
    int control;
    int label;  // whose caption names it
};

// Each list and number field with the label above it, as the window shows them.
const Named kCaptioned[] = {
    {ids::kMotorTimingList, ids::kMotorTimingLabel}, {ids::kRunModeList, ids::kRunModeLabel},
    {ids::kStartAccList, ids::kStartAccLabel},       {ids::kBrakeList, ids::kBrakeLabel},
    {ids::kMotorDirList, ids::kMotorDirLabel},       {ids::kBecList, ids::kBecLabel},
    {ids::kDragBrakeList, ids::kDragBrakeLabel},     {ids::kThrottleLimitList, ids::kThrottleLimitLabel},
    {ids::kNeutralList, ids::kNeutralLabel},         {ids::kCutoffList, ids::kCutoffLabel},
    {ids::kThrottlePercentList, ids::kThrottlePercentLabel},
    {ids::kBattTypeList, ids::kBattTypeLabel},       {ids::kTurboTimingList, ids::kTurboTimingLabel},
    {ids::kBoostRpmList, ids::kBoostRpmLabel},       {ids::kTurboDelayList, ids::kTurboDelayLabel},
    {ids::kSpeedField, ids::kThrottlePercentLabel},  {ids::kLowEndField, ids::kMotorDirLabel},
    {ids::kHighEndField, ids::kNeutralLabel},        {ids::kCellsField, ids::kCellsLabel},
    {ids::kPoleField, ids::kPoleLabel},              {ids::kKvField, ids::kKvLabel},
    {ids::kGearField, ids::kGearLabel},              {ids::kPinionField, ids::kPinionLabel},
};

// The words of each language for the parts without a caption of their own.
struct Words {
    // The two constants below fill these by position, so a new word must go into the same place in
    // both.
    QString escVersion, linkVersion, statusField, strip, usbOn, escOn, escOff;
};
const Words kEnglish{"ESC version", "2 IN 1 version", "Command status", "Last outcome",
                     "USB Device: connected", "ESC Device: connected", "ESC Device: not connected"};
const Words kChinese{QString::fromUtf8("电调版本"), QString::fromUtf8("二合一版本"), QString::fromUtf8("命令状态"),
                     QString::fromUtf8("最近结果"), QString::fromUtf8("USB 设备：已连接"),
                     QString::fromUtf8("电调设备：已连接"), QString::fromUtf8("电调设备：未连接")};

// Ticks until the engine polls with the panel filled, after a language switch's read.
bool Settle(test::DialogRig& rig) {
    // The limit of 200 ticks turns an exchange that never settles into a failed check instead of
    // an endless loop.
    for (int i = 0; i < 200; ++i) {
        rig.ExchangeTicks(1);
        const EngineState& s = rig.dialog->GetSession().State();
        // The three conditions must hold at the same tick: parameters loaded, the engine back at
        // polling and the session ready.
        if (s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling &&
            rig.dialog->GetSession().Mode() == SessionMode::Ready)
            return true;
    }
    return false;
}

}  // namespace

class AccessNamesTest : public QObject {
    Q_OBJECT
private slots:
    void everyReachableControlIsNamed_data();
    void everyReachableControlIsNamed();
    void lampNamesFollowTheLink();
    void olderLanguageFileGivesEnglishWords();
};

// Five kinds in two languages make ten rows, named like "kind 3 chinese".
void AccessNamesTest::everyReachableControlIsNamed_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("chinese");
    for (const bool chinese : {false, true})
        for (const int kind : {1, 2, 3, 4, 5})
            QTest::addRow("kind %d %s", kind, chinese ? "chinese" : "english") << kind << chinese;
}

// Each group of controls is checked in its own way and noted in checked. The sweep over the Tab
// stops then compares the window with that list, so a newly added control that Tab reaches fails
// until it gets a check of its own.
void AccessNamesTest::everyReachableControlIsNamed() {
    QFETCH(int, kind);
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind);
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    if (chinese) {
        QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
        QVERIFY(Settle(rig));
    }
    const Words& words = chinese ? kChinese : kEnglish;
    // Read from the same copy of the file the window uses, so the expected texts follow any change
    // of wording.
    const QMap<QString, QString> texts =
        Section(folder.Path() + "/language.ini", chinese ? "chinese" : "english");

    // Lists and number fields: the caption, never the item shown.
    QStringList checked;
    int selected = 0;
    for (const Named& n : kCaptioned) {
        QWidget* w = Control(rig, n.control);
        // Controls hidden for this kind are passed over. The question is put relative to the
        // dialog, so it does not depend on whether the dialog itself is on screen.
        if (!w->isVisibleTo(rig.dialog.get())) continue;
        const QString caption = Caption(rig, n.label);
        // Without this an empty caption would match an empty name and the control would pass
        // unnamed.
        QVERIFY2(!caption.isEmpty(), qPrintable(QString::number(n.label)));
        QCOMPARE(Said(w), caption);
        auto* combo = qobject_cast<QComboBox*>(w);
        if (combo && combo->currentIndex() >= 0) {  // read from the ESC
            QCOMPARE(Said(w, QAccessible::Value), combo->currentText());
            // The item shown belongs in the value. A name equal to it would not tell the user
            // which setting the list is for.
            QVERIFY(Said(w) != combo->currentText());
            ++selected;
        }
        checked << w->objectName();
    }
    // Keeps the loop from passing on empty lists: at least four must have shown an item from the
    // ESC.
    QVERIFY(selected >= 4);
    // The first list's caption as the language file gives it.
    if (kind == 2 || kind == 3)
        QCOMPARE(Said(Control(rig, ids::kMotorTimingList)), texts.value("motortimingLab").trimmed());
    QCOMPARE(Said(Control(rig, ids::kEscVersionField)), words.escVersion);
    QCOMPARE(Said(Control(rig, ids::kLinkVersionField)), words.linkVersion);
    QCOMPARE(Said(Control(rig, ids::kEscVersionField), QAccessible::Value), QString("V1.05_120309"));
    QCOMPARE(Said(Control(rig, ids::kStatusField)), words.statusField);
    // These go in as the id in decimal, the form the sweep below expects to find as a widget's
    // object name.
    for (int id : {ids::kEscVersionField, ids::kLinkVersionField, ids::kStatusField})
        checked << QString::number(id);
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kUpdateButton}) {
        auto* button = qobject_cast<QPushButton*>(Control(rig, id));
        // The name is compared with the button's own text, so an empty text has to be ruled out
        // first.
        QVERIFY(!button->text().isEmpty());
        QCOMPARE(Said(button), button->text());
        checked << QString::number(id);
    }

    // Every control Tab reaches was among those checked.
    for (QWidget* w : rig.dialog->findChildren<QWidget*>())
        if (w->isVisibleTo(rig.dialog.get()) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            QVERIFY2(checked.contains(w->objectName()),
                     qPrintable(QString("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), Said(w))));

    // The toolbar's picture buttons: their tips.
    const struct { int command; const char* key; } tips[] = {
        {ids::kCmdEnglish, "tipEnglish"}, {ids::kCmdChinese, "tipChinese"}, {ids::kCmdExportData, "tipExport"},
        {ids::kCmdImportData, "tipImport"}, {ids::kCmdRestore, "tipRestore"}, {ids::kCmdExit, "tipExit"}};
    QToolBar* toolbar = rig.dialog->Toolbar();
    for (const auto& tip : tips) {
        // Stays null if no action carries the command's id in its data, which the check after the
        // loop reports before the button is used.
        QWidget* button = nullptr;
        for (QAction* a : toolbar->actions())
            if (a->data().toInt() == tip.command) button = toolbar->widgetForAction(a);
        QVERIFY(button);
        // A key absent from the language file gives an empty string, which would match a button
        // without a name.
        QVERIFY(!texts.value(tip.key).isEmpty());
        QCOMPARE(Said(button), texts.value(tip.key));
    }

    // The lamps, the outcome strip and the menu.
    auto* usb = rig.dialog->findChild<QLabel*>("UsbLamp");
    auto* lamp = rig.dialog->findChild<QLabel*>("EscLamp");
    QVERIFY(usb && lamp);
    QCOMPARE(Said(usb), words.usbOn);
    QCOMPARE(Said(lamp), words.escOn);
    app::StatusLine* strip = rig.dialog->GetStatusLine();
    QCOMPARE(Said(strip), words.strip);
    // The role tells a screen reader what kind of element the strip is. Its name stays fixed,
    // while the changing outcome text is given as the description.
    QCOMPARE(QAccessible::queryAccessibleInterface(strip)->role(), QAccessible::StatusBar);
    QVERIFY(!strip->Text().isEmpty());
    QCOMPARE(Said(strip, QAccessible::Description), strip->Text());
    // Separators have no text of their own and are left out.
    for (int top = 0; top < 3; ++top) {
        QMenu* menu = rig.dialog->View().TopMenu(top);
        for (QAction* entry : menu->actions())
            if (!entry->isSeparator()) QVERIFY2(!entry->text().isEmpty(), qPrintable(menu->title()));
    }
}

// The lamps say what their colours show, as the link comes and goes.
void AccessNamesTest::lampNamesFollowTheLink() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    auto* usb = rig.dialog->findChild<QLabel*>("UsbLamp");
    auto* lamp = rig.dialog->findChild<QLabel*>("EscLamp");
    QVERIFY(usb && lamp);
    // Nothing is connected yet. The text is spelled out because Words has no entry for a missing
    // USB device.
    QCOMPARE(Said(usb), QString("USB Device: not connected"));
    QCOMPARE(Said(lamp), kEnglish.escOff);
    QVERIFY(rig.ConnectEsc());
    QCOMPARE(Said(usb), kEnglish.usbOn);
    QCOMPARE(Said(lamp), kEnglish.escOn);
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    // No tick runs between the command and this check, so the lamp's name has to change with the
    // language at once and not with the next exchange.
    QCOMPARE(Said(lamp), kChinese.escOn);
    rig.box.DetachEsc();
    // The loss shows only through the exchange, so the loop ticks until the state drops the ESC,
    // 400 times at most. The check after it tells a real loss from a loop that ran out.
    for (int i = 0; i < 400 && rig.dialog->GetSession().State().escConnected; ++i) rig.ExchangeTicks(1);
    QVERIFY(!rig.dialog->GetSession().State().escConnected);
    QCOMPARE(Said(lamp), kChinese.escOff);
    // Only the ESC was detached, so the USB lamp must keep its connected name.
    QCOMPARE(Said(usb), kChinese.usbOn);
}

// A language file from before the names had words: the English ones, with
// the file's own captions.
void AccessNamesTest::olderLanguageFileGivesEnglishWords() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const QString path = folder.Path() + "/language.ini";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList kept;
    int dropped = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const bool named = line.startsWith("lampOn=") || line.startsWith("lampOff=") ||
                           line.startsWith("versionName=") || line.startsWith("statusFieldName=") ||
                           line.startsWith("outcomeName=");
        // A bool adds 0 or 1, so this counts the lines left out.
        dropped += named;
        // Besides dropping the names, the copy selects language 1, so the window comes up in
        // Chinese without a command. The line has to match in full to be exchanged.
        if (!named) kept << (line == "lang_sel=0" ? QString("lang_sel=1") : line);
    }
    file.close();
    // Five keys in two sections make 10. A key renamed or missing in the shipped file shows here,
    // before the fallback is tested on a file that still has its words.
    QCOMPARE(dropped, 10);  // both sections had them
    // Truncating matters because the new text is shorter than the old; the tail of the old file
    // would otherwise remain.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kept.join('\n').toUtf8());
    file.close();

    // Built only after the file is rewritten, so the window starts from the shortened one.
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    // The caption still comes from the file's Chinese section while the state falls back to
    // English, so the two are mixed in one name. The version field below is put together the same
    // way.
    QCOMPARE(Said(rig.dialog->findChild<QLabel*>("EscLamp")), QString::fromUtf8("电调设备: connected"));
    QCOMPARE(Said(Control(rig, ids::kEscVersionField)), QString::fromUtf8("电调 version"));
    // This name and the strip's contain no caption, so they fall back to English as a whole.
    QCOMPARE(Said(Control(rig, ids::kStatusField)), kEnglish.statusField);
    QCOMPARE(Said(rig.dialog->GetStatusLine()), kEnglish.strip);
    // A list's name is its caption alone and needs none of the dropped keys, so it is still given
    // in full.
    QCOMPARE(Said(Control(rig, ids::kBrakeList)), Caption(rig, ids::kBrakeLabel));
}

QTEST_MAIN(AccessNamesTest)
#include "access_names_test.moc"
