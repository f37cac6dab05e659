// Menu and toolbar commands reach their handlers through the dispatch table;
// Enter, Esc, the close box and Exit close the window; Help does nothing.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "params/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

QList<QAction*> ToolbarActions(QToolBar* toolbar) {
    QList<QAction*> actions;
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator() && toolbar->widgetForAction(a)) actions << a;
    return actions;
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarButtons_data();
    void toolbarButtons();
    void exportAndImportButtonsAskTheirFiles_data();
    void exportAndImportButtonsAskTheirFiles();
    void helpDoesNothing();
    void unboundIdRunsNothing();
    void closingKeys_data();
    void closingKeys();
    void enterOnFocusedButtonPressesIt();
    void closeBoxAndExitEndTheSession();
    void checkedLanguageEntryStaysChecked();
    void menuBarKeepsItsEntriesAfterASwitch();
};

void CommandsTest::toolbarButtons_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("tip");
    QTest::newRow("1 English") << 0 << ids::kCmdEnglish << "Show the texts in English";
    QTest::newRow("2 Chinese") << 1 << ids::kCmdChinese << "Show the texts in Chinese";
    QTest::newRow("3 Export") << 2 << ids::kCmdExportData << "Save the panel's settings to a parameter file";
    QTest::newRow("4 Import") << 3 << ids::kCmdImportData << "Load the panel's settings from a parameter file";
    QTest::newRow("5 Restore") << 4 << ids::kCmdRestore << "Write the default settings of this kind of ESC to the ESC";
    QTest::newRow("6 Exit") << 5 << ids::kCmdExit << "Close the program";
}

void CommandsTest::toolbarButtons() {
    QFETCH(int, position);
    QFETCH(int, command);
    QFETCH(QString, tip);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    const QList<QAction*> actions = ToolbarActions(rig.dialog->Toolbar());
    QCOMPARE(actions.size(), 6);
    QAction* action = actions[position];
    QCOMPARE(action->data().toInt(), command);
    QCOMPARE(action->toolTip(), tip);
    QWidget* button = rig.dialog->Toolbar()->widgetForAction(action);
    QCOMPARE(button->size(), QSize(39, 38));
    QCOMPARE(rig.dialog->Toolbar()->iconSize(), QSize(32, 32));
    QVERIFY(button->isEnabled());
    QVERIFY(!action->icon().isNull());
}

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
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    app::QtDialogHost& host = rig.dialog->Host();
    host.SetNextFileName(std::nullopt);  // the user cancels the file dialog
    if (position >= 0) {
        auto* button = qobject_cast<QToolButton*>(
            rig.dialog->Toolbar()->widgetForAction(ToolbarActions(rig.dialog->Toolbar())[position]));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        rig.dialog->View().MenuAction(-position)->trigger();
    }
    QCOMPARE(int(host.FileRequests().size()), 1);
    QCOMPARE(host.FileRequests()[0].save, save);
    QVERIFY(host.Messages().empty());
}

void CommandsTest::helpDoesNothing() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    const QString title = rig.dialog->windowTitle();
    const bool englishChecked = rig.dialog->View().MenuAction(ids::kCmdEnglish)->isChecked();
    const int reportsBefore = int(rig.box.OutputReports().size());
    rig.dialog->View().MenuAction(ids::kCmdHelp)->trigger();
    QVERIFY(rig.dialog->RunCommand(ids::kCmdHelp));  // bound, to nothing
    QVERIFY(rig.dialog->isVisible());
    QVERIFY(rig.dialog->Host().Messages().empty());
    QVERIFY(rig.dialog->Host().FileRequests().empty());
    QCOMPARE(rig.dialog->windowTitle(), title);
    QCOMPARE(rig.dialog->View().MenuAction(ids::kCmdEnglish)->isChecked(), englishChecked);
    QCOMPARE(int(rig.box.OutputReports().size()), reportsBefore);
    QVERIFY(rig.dialog->Timers().IsRunning(TIMER_LINK));
}

void CommandsTest::unboundIdRunsNothing() {
    test::WorkFolder folder;
    test::DialogRig rig;
    QVERIFY(!rig.dialog->RunCommand(ids::kLinkUpdateButton));  // hidden, never bound
    QVERIFY(!rig.dialog->RunCommand(0));
    QVERIFY(rig.dialog->Host().Messages().empty());
}

void CommandsTest::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focusId");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter in a list") << int(Qt::Key_Return) << ids::kMotorTimingList << int(QDialog::Accepted);
    QTest::newRow("keypad Enter in a field") << int(Qt::Key_Enter) << ids::kSpeedField << int(QDialog::Accepted);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << ids::kMotorTimingList << int(QDialog::Rejected);
}

void CommandsTest::closingKeys() {
    QFETCH(int, key);
    QFETCH(int, focusId);
    QFETCH(int, result);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QWidget* focus = rig.dialog->View().Widget(focusId);
    focus->show();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key(key));
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.dialog->result(), result);
}

void CommandsTest::enterOnFocusedButtonPressesIt() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;  // no link open: Read Setting answers with a message
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    rig.dialog->Host().SetNextMessageAnswered(5);
    auto* read = qobject_cast<QPushButton*>(rig.dialog->View().Widget(ids::kReadButton));
    read->setFocus();
    QTest::keyClick(read, Qt::Key_Return);
    QVERIFY(rig.dialog->isVisible());
    QCOMPARE(int(rig.dialog->Host().Messages().size()), 1);
    QCOMPARE(rig.dialog->Host().Messages()[0].icon, MessageIcon::Exclamation);
    QCOMPARE(QString::fromStdString(rig.dialog->Host().Messages()[0].title), rig.dialog->windowTitle());
}

void CommandsTest::closeBoxAndExitEndTheSession() {
    for (bool closeBox : {true, false}) {
        test::WorkFolder folder;
        test::DialogRig rig;
        rig.dialog->show();
        rig.LinkTick();
        QVERIFY(rig.box.IsOpenByTool());
        if (closeBox)
            rig.dialog->close();
        else
            rig.dialog->RunCommand(ids::kCmdExit);
        QVERIFY(!rig.dialog->isVisible());
        QCOMPARE(rig.dialog->result(), closeBox ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QVERIFY(!rig.box.IsOpenByTool());  // teardown closed the link
        QVERIFY(!rig.dialog->Timers().IsRunning(TIMER_EXCHANGE));
        QVERIFY(!rig.dialog->Timers().IsRunning(TIMER_LINK));
    }
}

void CommandsTest::checkedLanguageEntryStaysChecked() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QAction* english = rig.dialog->View().MenuAction(ids::kCmdEnglish);
    QVERIFY(english->isChecked());
    english->trigger();  // the current language: nothing changes
    QVERIFY(english->isChecked());
    QVERIFY(!rig.dialog->View().MenuAction(ids::kCmdChinese)->isChecked());
}

// The Chinese captions are taller in their face: a menu bar left at the old
// height hid its entries behind the overflow button.
void CommandsTest::menuBarKeepsItsEntriesAfterASwitch() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    rig.dialog->View().MenuAction(ids::kCmdChinese)->trigger();
    QVERIFY(rig.dialog->View().MenuAction(ids::kCmdChinese)->isChecked());
    QCoreApplication::processEvents();
    auto* menuBar = rig.dialog->findChild<QMenuBar*>();
    QVERIFY(menuBar);
    QVERIFY(menuBar->height() >= menuBar->sizeHint().height());
    for (QAction* top : menuBar->actions())
        QVERIFY2(!menuBar->actionGeometry(top).isEmpty(), qPrintable(top->text()));
    auto* overflow = menuBar->findChild<QToolButton*>("qt_menubar_ext_button");
    QVERIFY(!overflow || !overflow->isVisible());
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
