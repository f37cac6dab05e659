// Menu and toolbar commands reach their handlers through the dispatch table;
// Esc, the close box and Exit close the window, Enter never does; Help shows
// the help installed with the program.
#include <QAction>
#include <QDir>
#include <QTextBrowser>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/help_viewer.h"
#include "app/presenter/menu_mnemonics.h"
#include "app/presenter/window_presenter.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "panel/control_ids.h"
#include "params/gearing.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "app/presenter/outcome_reporter.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Separators and actions without a widget are left out, so an index into the result counts buttons
// from the left, starting at 0. The positions in the toolbar tests rest on this: a separator added
// between two buttons does not shift them.
QList<QAction*> ToolbarActions(QToolBar* toolbar) {
    QList<QAction*> actions;
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator() && toolbar->widgetForAction(a)) actions << a;
    return actions;
}

}  // namespace

// QtTest runs a slot once for each row that the slot of the same name plus _data adds, and a slot
// without such a partner once. The tests share no members: each builds its own rig, so a language
// switch or a closed window does not reach the next test or row.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarButtons_data();
    void toolbarButtons();
    void exportAndImportButtonsAskTheirFiles_data();
    void exportAndImportButtonsAskTheirFiles();
    void helpShowsTheInstalledHelp_data();
    void helpShowsTheInstalledHelp();
    void helpWithoutItsFileSaysWhere();
    void helpNamesEveryMenuCommand_data();
    void helpNamesEveryMenuCommand();
    void unboundIdRunsNothing();
    void closingKeys_data();
    void closingKeys();
    void enterAppliesAField_data();
    void enterAppliesAField();
    void enterOnFocusedButtonPressesIt();
    void closeBoxAndExitEndTheSession();
    void checkedLanguageEntryStaysChecked();
    void menuBarKeepsItsEntriesAfterASwitch();
};

// Row names count from 1 as a user would, while the position column counts from 0 and indexes
// ToolbarActions. The tips are the English ones because a fresh window starts in English, which
// checkedLanguageEntryStaysChecked relies on too.
void CommandsTest::toolbarButtons_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("tip");
    QTest::newRow("1 English") << 0 << ids::kCmdEnglish << "Show the texts in English";
    QTest::newRow("2 Chinese") << 1 << ids::kCmdChinese << "Show the texts in Chinese";
    QTest::newRow("3 Export") << 2 << ids::kCmdExportData << "Save the panel's settings to a parameter file";
    QTest::newRow("4 Import") << 3 << ids::kCmdImportData << "Load the panel's settings from a parameter file";
    QTest::newRow("5 Restore") << 4 << ids::kCmdRestore << "Restore Default Data: write the factory settings of this kind to the ESC";
    QTest::newRow("6 Exit") << 5 << ids::kCmdExit << "Close the program";
}

void CommandsTest::toolbarButtons() {
    QFETCH(int, position);
    QFETCH(int, command);
    QFETCH(QString, tip);
    test::ConnectedWindow rig;
    const QList<QAction*> actions = ToolbarActions(rig.dialog->Toolbar());
    // Comes before the index is used: a failed QCOMPARE returns from the test, so
    // actions[position] cannot run past the end when a button is missing.
    QCOMPARE(actions.size(), 6);
    QAction* action = actions[position];
    // The action carries its command id as data, which ties the picture at this place to the
    // command that runs.
    QCOMPARE(action->data().toInt(), command);
    QCOMPARE(action->toolTip(), tip);
    QWidget* button = rig.dialog->Toolbar()->widgetForAction(action);
    // The button is fixed in pixels and larger than its icon: 39 x 38 around 32 x 32 leaves 7
    // pixels across and 6 down.
    QCOMPARE(button->size(), QSize(39, 38));
    QCOMPARE(rig.dialog->Toolbar()->iconSize(), QSize(32, 32));
    QVERIFY(button->isEnabled());
    QVERIFY(!action->icon().isNull());
}

// One column serves both routes to a command. Zero or more is a toolbar position; a negative
// number is a menu command id with its sign turned, which the test turns back with -position. This
// works as long as the command ids are above zero.
void CommandsTest::exportAndImportButtonsAskTheirFiles_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("save");
    QTest::newRow("third button: Export Data") << 2 << true;
    QTest::newRow("fourth button: Import Data") << 3 << false;
    QTest::newRow("menu Export Data") << -ids::kCmdExportData << true;
    QTest::newRow("menu Import Data") << -ids::kCmdImportData << false;
}

void CommandsTest::exportAndImportButtonsAskTheirFiles() {
    QFETCH(int, position);
    QFETCH(bool, save);
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    app::QtDialogHost& host = rig.dialog->Host();
    host.SetNextFileName(std::nullopt);  // the user cancels the file dialog
    if (position >= 0) {
        // widgetForAction returns a plain QWidget. The button is clicked with the mouse, so the
        // press passes through the button itself and not just through its action.
        auto* button = qobject_cast<QToolButton*>(
            rig.dialog->Toolbar()->widgetForAction(ToolbarActions(rig.dialog->Toolbar())[position]));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // trigger() runs the action as a choice from the menu would, without having to open the
        // drop-down.
        rig.dialog->View().MenuAction(-position)->trigger();
    }
    // The request is recorded although it was cancelled. The count must be exactly one, so a
    // command wired up twice fails here. The cast gives QCOMPARE the same type on both sides.
    QCOMPARE(int(host.FileRequests().size()), 1);
    QCOMPARE(host.FileRequests()[0].save, save);
    // Cancelling is a normal end: it brings up neither an error nor a notice.
    QVERIFY(host.Messages().empty());
}

// The words column holds a phrase from the page in that language, so a page loaded from the right
// path with the wrong contents still fails.
void CommandsTest::helpShowsTheInstalledHelp_data() {
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("words");
    QTest::newRow("English") << false << "help/help_en.html" << "Send Setting";
    QTest::newRow("Chinese") << true << "help/help_zh.html" << "发送参数";
}

void CommandsTest::helpShowsTheInstalledHelp() {
    QFETCH(bool, chinese);
    QFETCH(QString, file);
    QFETCH(QString, words);
    test::ConnectedWindow rig;
    rig.dialog->show();
    // The switch comes before Help is asked for, because the expected file depends on the language
    // in force at that moment.
    if (chinese) rig.dialog->RunCommand(ids::kCmdChinese);
    // Counted after the language switch, so that only reports sent to the box from here on matter.
    // The comparison near the end shows that opening Help sends none.
    const int reportsBefore = int(rig.box.OutputReports().size());
    rig.dialog->View().MenuAction(ids::kCmdHelp)->trigger();
    app::HelpViewer* help = rig.dialog->Help();
    QVERIFY(help);
    QVERIFY(help->Loaded());
    QVERIFY(help->isVisible());
    QCOMPARE(help->File(), QDir(rig.folder.Path()).filePath(file));
    const QString text = help->Browser()->toPlainText();
    QVERIFY2(text.contains(words), qPrintable(text));
    // The folders of this computer stand in the text, not their placeholders.
    QVERIFY(!text.contains("{backups}") && !text.contains("{language}"));
    // The page shows the path with the separators of the platform, so the expected path is
    // converted in the same way before the search.
    QVERIFY(text.contains(QDir::toNativeSeparators(QDir(rig.folder.Path()).filePath("language.ini"))));
    QVERIFY(rig.dialog->isVisible());
    QVERIFY(rig.dialog->Host().Messages().empty());
    QCOMPARE(int(rig.box.OutputReports().size()), reportsBefore);
    // Asked again, one help window stays.
    rig.dialog->RunCommand(ids::kCmdHelp);
    // Lets pending events and deferred deletions run, so that a viewer given up with deleteLater
    // would be gone before the count.
    QTest::qWait(0);
    QCOMPARE(int(rig.dialog->findChildren<app::HelpViewer*>().size()), 1);
}

// These rows carry just the language. The commands themselves are read from the menus at run time,
// so a new menu entry needs no new row.
void CommandsTest::helpNamesEveryMenuCommand_data() {
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

// A command added to a menu and left out of Help fails here, in either language.
void CommandsTest::helpNamesEveryMenuCommand() {
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    if (chinese) rig.dialog->RunCommand(ids::kCmdChinese);
    rig.dialog->RunCommand(ids::kCmdHelp);
    QVERIFY(rig.dialog->Help() && rig.dialog->Help()->Loaded());
    const QString text = rig.dialog->Help()->Browser()->toPlainText();
    // Counts the captions really looked up. Without the check on it after the loops, a window
    // whose menus were not found would pass with nothing compared.
    int named = 0;
    // findChildren searches the whole tree below the dialog. An action that opens a submenu is
    // therefore skipped below: the submenu turns up here as a menu of its own and its entries are
    // looked up then.
    for (QMenu* menu : rig.dialog->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu()) continue;
            // Reduces a caption to the words a reader sees: the mnemonic mark goes, then the
            // shortcut after the tab, then spaces at the ends. "&Open\tCtrl+O" would become
            // "Open".
            QString words = QString::fromStdString(WithoutMnemonic(action->text().toStdString()))
                                .section('\t', 0, 0)
                                .trimmed();
            // Both spellings of the ellipsis are taken off, the single character and three dots,
            // since the help may name the command without it.
            words.remove(QString::fromUtf8("\u2026")).remove("...");
            // The two language entries are named in their own language whichever texts are shown,
            // so they are not looked for in the page.
            if (words == "English" || words == QString::fromUtf8("中文") || words.isEmpty()) continue;
            QVERIFY2(text.contains(words), qPrintable(words + " is not in the help"));
            ++named;
        }
    }
    QVERIFY(named >= 10);
    // The folders of this computer stand in the text, not their placeholders.
    QVERIFY(!text.contains("{history}") && !text.contains("{sets}"));
}

void CommandsTest::helpWithoutItsFileSaysWhere() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    // Removes the copy in the work folder, before the window is built on that folder. The
    // repository's own help stays as it is.
    QDir(QDir(folder.Path()).filePath("help")).removeRecursively();
    test::DialogRig rig;
    rig.dialog->RunCommand(ids::kCmdHelp);
    // Two outcomes are accepted: no viewer was made, or one exists but stays hidden. What matters
    // is that no empty help window appears beside the message.
    QVERIFY(!rig.dialog->Help() || !rig.dialog->Help()->isVisible());
    QCOMPARE(int(rig.dialog->Host().Messages().size()), 1);
    const std::string text = rig.dialog->Host().Messages()[0].text;
    // find() returning 0 means that the message begins with these words, which is stricter than
    // containing them. The file name is looked for separately because the folder before it differs
    // from run to run.
    QVERIFY2(text.find("The help file cannot be found:") == 0, text.c_str());
    QVERIFY(text.find("help_en.html") != std::string::npos);
}

// RunCommand tells by its return value whether the id had a handler. An id without one must give
// false and stay silent, so no message may be waiting afterwards.
void CommandsTest::unboundIdRunsNothing() {
    test::WorkFolder folder;
    test::DialogRig rig;
    QVERIFY(!rig.dialog->RunCommand(ids::kLinkUpdateButton));  // hidden, never bound
    QVERIFY(!rig.dialog->RunCommand(0));
    QVERIFY(rig.dialog->Host().Messages().empty());
}

// The rows differ in the control that has the focus. A list and a text field handle keys in their
// own ways, and Esc has to get through both to the dialog.
void CommandsTest::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focusId");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc in a list") << int(Qt::Key_Escape) << ids::kMotorTimingList << int(QDialog::Rejected);
    QTest::newRow("Esc in a field") << int(Qt::Key_Escape) << ids::kSpeedField << int(QDialog::Rejected);
}

void CommandsTest::closingKeys() {
    QFETCH(int, key);
    QFETCH(int, focusId);
    QFETCH(int, result);
    test::ConnectedWindow rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QWidget* focus = rig.dialog->View().Widget(focusId);
    // A hidden widget cannot take the focus, so the control is shown first in case the present
    // layout hides it.
    focus->show();
    focus->setFocus();
    // The key goes to the focused control, not to the dialog. A key event that a control does not
    // accept passes to its parent, and QDialog answers Esc with reject(), hence the Rejected
    // result.
    QTest::keyClick(focus, Qt::Key(key));
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.dialog->result(), result);
}

// Enter takes what was typed (the calculator's maximum follows it) and moves
// on; it never closes the window and loses the value.
void CommandsTest::enterAppliesAField_data() {
    // An empty typed text means that nothing is entered, and an empty kept text that nothing is
    // compared, as in the list row. The gear rows call ComputeGearingMax for the expected maximum.
    // For 999 it is given 255, because the value brought into range has to be the one that counts.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focusId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("gearingMax");  // -1: unchanged
    QTest::newRow("Enter in the speed field") << int(Qt::Key_Return) << ids::kSpeedField << "5000" << "5000" << -1;
    QTest::newRow("keypad Enter in the speed field") << int(Qt::Key_Enter) << ids::kSpeedField << "5000" << "5000" << -1;
    // The first positions (3 cells, 4000 KV, pinion 13) with the gear typed.
    QTest::newRow("Enter in the gear field") << int(Qt::Key_Return) << ids::kGearField << "40" << "40"
                                             << ComputeGearingMax(3, 4000, 13, 40);
    QTest::newRow("a gear beyond its range is brought in") << int(Qt::Key_Return) << ids::kGearField << "999"
                                                           << "255" << ComputeGearingMax(3, 4000, 13, 255);
    QTest::newRow("Enter in a list") << int(Qt::Key_Return) << ids::kBrakeList << "" << "" << -1;
}

void CommandsTest::enterAppliesAField() {
    QFETCH(int, key);
    QFETCH(int, focusId);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, gearingMax);
    sim::EscConfig esc;
    esc.kind = ESC_AIR;
    test::ConnectedWindow rig(esc);
    QVERIFY(rig.Open());
    // Read before the typing, as the expected value for rows whose gearingMax is -1.
    const std::int32_t maxBefore = rig.dialog->GetSession().GearingMax();
    QWidget* focus = rig.dialog->View().Widget(focusId);
    QVERIFY(focus->isVisible());
    focus->setFocus();
    if (!typed.isEmpty()) {
        // Selects the old text so that the typed text replaces it. Without this the keys would go
        // in beside the digits already there.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, typed);
    }
    QTest::keyClick(focus, Qt::Key(key));
    QVERIFY(rig.dialog->isVisible());
    // QDialog::Rejected is 0 as well, so this line rules out just an accepted dialog. That the
    // window did not close by rejection is shown by the visibility check before it.
    QCOMPARE(rig.dialog->result(), 0);
    if (!kept.isEmpty()) QCOMPARE(QString::fromStdString(rig.dialog->View().Text(focusId)), kept);
    QCOMPARE(rig.dialog->GetSession().GearingMax(), gearingMax < 0 ? maxBefore : gearingMax);
    QVERIFY(!focus->hasFocus());  // on to the next control
    if (focusId == ids::kSpeedField) {
        // The typed speed is the one Send Setting takes: 5000 is above the
        // maximum, so nothing goes out and the status says why.
        QVERIFY(rig.dialog->Presenter().SpeedFieldAlert());
        // Counted before the command, so that writes made while connecting do not matter.
        // RunCommand still returns true: the handler ran and refused the value, which is not the
        // same as an id without a handler.
        const std::size_t writes = rig.box.EscState().paramWrites.size();
        QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
        QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
        QVERIFY(rig.dialog->Outcomes().Text().find("5000") != std::string::npos);
    }
}

void CommandsTest::enterOnFocusedButtonPressesIt() {
    test::ConnectedWindow rig;  // no link open: Read Setting answers with a message
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    // Has to be set before the key press, because the message comes up while the press is being
    // handled.
    rig.dialog->Host().SetNextMessageAnswered(5);
    auto* read = qobject_cast<QPushButton*>(rig.dialog->View().Widget(ids::kReadButton));
    read->setFocus();
    // The window's push buttons are built with autoDefault off, which everyControlBuilt checks.
    // Return is therefore not left to a default button of the dialog, and the focused button has
    // to answer it.
    QTest::keyClick(read, Qt::Key_Return);
    QVERIFY(rig.dialog->isVisible());
    QCOMPARE(int(rig.dialog->Host().Messages().size()), 1);
    QCOMPARE(rig.dialog->Host().Messages()[0].icon, MessageIcon::Exclamation);
    QCOMPARE(QString::fromStdString(rig.dialog->Host().Messages()[0].title), rig.dialog->windowTitle());
}

void CommandsTest::closeBoxAndExitEndTheSession() {
    // Each pass builds a new rig, since closing the window ends its session and the second way out
    // needs a live one.
    for (bool closeBox : {true, false}) {
        test::WorkFolder folder;
        test::DialogRig rig;
        rig.dialog->show();
        // Opens the link first. The check that follows makes sure of it, otherwise the later check
        // for a closed link would hold without the teardown having done anything.
        rig.LinkTick();
        QVERIFY(rig.box.IsOpenByTool());
        if (closeBox)
            rig.dialog->close();
        else
            rig.dialog->RunCommand(ids::kCmdExit);
        QVERIFY(!rig.dialog->isVisible());
        // Both ways hide the window, but the result tells them apart: QDialog turns the close box
        // into reject(), while Exit accepts.
        QCOMPARE(rig.dialog->result(), closeBox ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QVERIFY(!rig.box.IsOpenByTool());  // teardown closed the link
        // Both timers must have stopped, as a tick after the teardown would work on a link that is
        // already closed.
        QVERIFY(!rig.dialog->Timers().IsRunning(TIMER_EXCHANGE));
        QVERIFY(!rig.dialog->Timers().IsRunning(TIMER_LINK));
    }
}

void CommandsTest::checkedLanguageEntryStaysChecked() {
    test::ConnectedWindow rig;
    QAction* english = rig.dialog->View().MenuAction(ids::kCmdEnglish);
    QVERIFY(english->isChecked());
    // Triggering a checkable action turns its mark over unless an exclusive group holds it. The
    // mark must still be there when the user picks the language already in use.
    english->trigger();  // the current language: nothing changes
    QVERIFY(english->isChecked());
    QVERIFY(!rig.dialog->View().MenuAction(ids::kCmdChinese)->isChecked());
}

// The Chinese captions are taller in their face: a menu bar left at the old
// height hid its entries behind the overflow button.
void CommandsTest::menuBarKeepsItsEntriesAfterASwitch() {
    test::ConnectedWindow rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    rig.dialog->View().MenuAction(ids::kCmdChinese)->trigger();
    QVERIFY(rig.dialog->View().MenuAction(ids::kCmdChinese)->isChecked());
    // A change of font leads to posted layout events. They have to be handled before the heights
    // below are read, or the old geometry would be measured.
    QCoreApplication::processEvents();
    auto* menuBar = rig.dialog->findChild<QMenuBar*>();
    QVERIFY(menuBar);
    QVERIFY(menuBar->height() >= menuBar->sizeHint().height());
    // An entry that found no room in the bar has an empty rectangle, so each top entry is checked
    // for a real one.
    for (QAction* top : menuBar->actions())
        QVERIFY2(!menuBar->actionGeometry(top).isEmpty(), qPrintable(top->text()));
    // This is the object name Qt itself gives the overflow button. The button may not exist at
    // all, so a null pointer counts as hidden.
    auto* overflow = menuBar->findChild<QToolButton*>("qt_menubar_ext_button");
    QVERIFY(!overflow || !overflow->isVisible());
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
