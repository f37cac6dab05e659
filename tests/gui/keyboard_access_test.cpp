// The window without a mouse: where the focus starts and comes back after a
// command, the order Tab walks the controls for every kind, the menu's
// access keys in both languages, F10, and Up and Down on a spin field.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/qt_control_view.h"
#include "app/spin_buttons.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// The window shown and active, its ESC of kind connected and read.
bool ShowConnected(test::DialogRig& rig) {
    rig.dialog->show();
    // QApplication::focusWidget() is null while no window of the program is active, so every focus
    // check and every key sent to the focus widget needs this wait.
    if (!QTest::qWaitForWindowActive(rig.dialog.get())) return false;
    return rig.ConnectEsc();
}

QWidget* Control(test::DialogRig& rig, int id) { return rig.dialog->View().Widget(id); }

// Controls carry their id as a decimal object name. A null widget, or a name that is not a number,
// gives 0, which callers treat as no control of the panel.
int IdOf(const QWidget* widget) {
    bool ok = false;
    const int id = widget ? widget->objectName().toInt(&ok) : 0;
    return ok ? id : 0;
}

bool IsButton(int id) { return id == ids::kReadButton || id == ids::kSendButton || id == ids::kUpdateButton; }
bool IsShowOnly(int id) {
    return id == ids::kStatusField || id == ids::kEscVersionField || id == ids::kLinkVersionField;
}

}  // namespace

// Qt Test calls the private slots in the order declared; a slot ending in _data only supplies rows
// for the test of the same name. Each test makes its own folder and window, so none relies on what
// another left behind.
class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    void focusStartsOnTheFirstList();
    void focusComesBackAfterACommand_data();
    void focusComesBackAfterACommand();
    void tabWalksThePanelAsItIsRead_data();
    void tabWalksThePanelAsItIsRead();
    void altAndALetterOpensItsMenu_data();
    void altAndALetterOpensItsMenu();
    void menuKeysPickTheirEntry();
    void everyEntryHasAKeyOfItsOwn_data();
    void everyEntryHasAKeyOfItsOwn();
    void f10OpensTheFirstMenu();
    void upAndDownStepASpinField_data();
    void upAndDownStepASpinField();
};

void KeyboardAccessTest::focusStartsOnTheFirstList() {
    // The folder is filled before the window is built and, being declared first, is destroyed
    // after it. The other tests keep this order too.
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(rig.dialog.get()));
    // Checked before and after connecting: filling the panel with the ESC's settings must not move
    // the focus.
    QCOMPARE(QApplication::focusWidget(), Control(rig, ids::kMotorTimingList));
    QVERIFY(rig.ConnectEsc());
    QCOMPARE(QApplication::focusWidget(), Control(rig, ids::kMotorTimingList));
}

void KeyboardAccessTest::focusComesBackAfterACommand_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("Read Setting") << ids::kReadButton;
    QTest::newRow("Send Setting") << ids::kSendButton;
}

// The button pressed with the space bar greys while its exchange runs; the
// focus goes to the first list, not to whatever follows the button.
void KeyboardAccessTest::focusComesBackAfterACommand() {
    QFETCH(int, button);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(ShowConnected(rig));
    QWidget* pressed = Control(rig, button);
    pressed->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), pressed);
    // Space presses and releases the button, which runs its command as a click would.
    QTest::keyClick(pressed, Qt::Key_Space);
    // No tick has been exchanged since the key, so the command is caught while still running.
    // Without this check a key that did nothing would pass the later ones.
    QVERIFY(rig.dialog->GetSession().Mode() != SessionMode::Ready);  // the command runs
    QCOMPARE(QApplication::focusWidget(), Control(rig, ids::kMotorTimingList));
    // At most 200 ticks, so an exchange that never ends fails on the next line instead of hanging
    // the test.
    for (int i = 0; i < 200 && rig.dialog->GetSession().Mode() != SessionMode::Ready; ++i) rig.ExchangeTicks(1);
    QCOMPARE(rig.dialog->GetSession().Mode(), SessionMode::Ready);
    // The button is usable again now, but the focus must not jump back or move on.
    QCOMPARE(QApplication::focusWidget(), Control(rig, ids::kMotorTimingList));
    // A line edit that gets the focus by Tab selects its whole text; the version field must not be
    // left highlighted.
    auto* edit = qobject_cast<QLineEdit*>(Control(rig, ids::kEscVersionField));
    QVERIFY(!edit->hasSelectedText());
}

void KeyboardAccessTest::tabWalksThePanelAsItIsRead_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    QTest::newRow("air") << 1 << ids::kMotorTimingList;
    QTest::newRow("car") << 2 << ids::kMotorTimingList;
    QTest::newRow("car turbo") << 3 << ids::kMotorTimingList;
    QTest::newRow("air BEC") << 4 << ids::kMotorTimingList;
    QTest::newRow("multi") << 5 << ids::kStartAccList;  // the multirotor greys Motor Timing
}

// From the first list Tab passes every control that takes input once: the
// panel's row by row, each left of the next in its row, then the command
// buttons left to right, then the fields that only show text, and round.
void KeyboardAccessTest::tabWalksThePanelAsItIsRead() {
    QFETCH(int, kind);
    QFETCH(int, first);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    // The kind is set before the rig is built, as the rig takes the configuration in its
    // constructor.
    esc.kind = std::uint8_t(kind);
    test::DialogRig rig(esc);
    QVERIFY(ShowConnected(rig));
    QWidget* firstList = Control(rig, first);
    QCOMPARE(QApplication::focusWidget(), firstList);

    // The walk starts with the first list already in it and stops when Tab comes round to that
    // list, which is not added twice. The limit of 60 ends a walk that never returns, and the
    // check after the loop then fails.
    QList<QWidget*> walked{firstList};
    for (int i = 0; i < 60; ++i) {
        // The key goes to whichever control has the focus now, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == firstList) break;
        walked << QApplication::focusWidget();
    }
    QCOMPARE(QApplication::focusWidget(), firstList);

    // Every control that takes input, once.
    QList<QWidget*> reachable;
    // What Tab should reach: shown, enabled and accepting Tab focus. A widget with a focus proxy
    // hands its focus to another, and menus are children too but windows of their own, so both are
    // left out.
    for (QWidget* w : rig.dialog->findChildren<QWidget*>())
        if (w->isVisibleTo(rig.dialog.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && w->window() == rig.dialog.get())
            reachable << w;
    // Each expected control must occur exactly once; equal sizes then rule out a stop that was not
    // expected. With 20 expected and 21 walked, the extra one fails the second check.
    for (QWidget* w : reachable) QVERIFY2(walked.count(w) == 1, qPrintable(w->metaObject()->className() + (" " + w->objectName())));
    QCOMPARE(walked.size(), reachable.size());

    // The stage may only stay or rise along the walk: a button (1) after a show-only field (2)
    // fails, as does a panel control after a button.
    int stage = 0;  // 0 panel, 1 buttons, 2 show-only fields
    for (int i = 1; i < walked.size(); ++i) {
        const int previous = IdOf(walked[i - 1]), id = IdOf(walked[i]);
        // An id of 0 means Tab stopped on something that is not a numbered control.
        QVERIFY2(id != 0, qPrintable(walked[i]->objectName()));
        const int at = IsShowOnly(id) ? 2 : IsButton(id) ? 1 : 0;
        QVERIFY2(at >= stage, qPrintable(QString("%1 after %2").arg(id).arg(previous)));
        const bool sameStage = at == stage;
        stage = at;
        // The first control of a new stage is not compared with the last of the one before, and
        // show-only fields may come in any order among themselves.
        if (!sameStage || stage == 2) continue;
        // Geometry is relative to the parent, so the comparison assumes both controls share one.
        const QRect a = walked[i - 1]->geometry(), b = walked[i]->geometry();
        // A row's controls overlap in height; the next row starts lower.
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        // For example, a control from 10 to 29 and the next from 12 to 31 overlap, so the second
        // must lie further right. A next one starting at 40 is a new row and may start at any left
        // edge.
        QVERIFY2(sameRow ? b.left() > a.left() : b.top() >= a.bottom(),
                 qPrintable(QString("%1 after %2").arg(id).arg(previous)));
    }
    // The walk must end among the show-only fields; one that never reached them would otherwise
    // pass the order checks.
    QCOMPARE(stage, 2);
}

void KeyboardAccessTest::altAndALetterOpensItsMenu_data() {
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("top");
    // Six rows: the same three letters must open the same three menus in either language.
    for (const bool chinese : {false, true}) {
        const char* language = chinese ? "chinese" : "english";
        QTest::addRow("%s Alt+F", language) << chinese << int(Qt::Key_F) << 0;
        QTest::addRow("%s Alt+O", language) << chinese << int(Qt::Key_O) << 1;
        QTest::addRow("%s Alt+H", language) << chinese << int(Qt::Key_H) << 2;
    }
}

void KeyboardAccessTest::altAndALetterOpensItsMenu() {
    QFETCH(bool, chinese);
    QFETCH(int, key);
    QFETCH(int, top);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(ShowConnected(rig));
    if (chinese) QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QMenu* menu = rig.dialog->View().TopMenu(top);
    // Closed beforehand, so its being visible afterwards is due to the key.
    QVERIFY(!menu->isVisible());
    // The key is sent to the window itself, not to the menu bar or the menu.
    QTest::keyClick(rig.dialog.get(), Qt::Key(key), Qt::AltModifier);
    QVERIFY(menu->isVisible());
    // The menu bar must mark the title as active too, so that the arrow keys go on from there.
    QCOMPARE(rig.dialog->Menu()->activeAction(), menu->menuAction());
    for (int other = 0; other < 3; ++other)
        if (other != top) QVERIFY(!rig.dialog->View().TopMenu(other)->isVisible());
    menu->hide();
}

// In the open File menu a letter alone runs its entry: C Chinese, then N English.
void KeyboardAccessTest::menuKeysPickTheirEntry() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(ShowConnected(rig));
    QMenu* file = rig.dialog->View().TopMenu(0);
    QAction* chinese = rig.dialog->View().MenuAction(ids::kCmdChinese);
    QAction* english = rig.dialog->View().MenuAction(ids::kCmdEnglish);
    QTest::keyClick(rig.dialog.get(), Qt::Key_F, Qt::AltModifier);
    QVERIFY(file->isVisible());
    // The open menu gets the letter, without Alt.
    QTest::keyClick(file, Qt::Key_C);
    QVERIFY(chinese->isChecked());
    // Running an entry closes the menu, so Alt+F has to open it again for the second letter.
    QVERIFY(!file->isVisible());
    QTest::keyClick(rig.dialog.get(), Qt::Key_F, Qt::AltModifier);
    QVERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_N);
    // Both marks are checked, as the two languages must exclude each other.
    QVERIFY(english->isChecked());
    QVERIFY(!chinese->isChecked());
}

void KeyboardAccessTest::everyEntryHasAKeyOfItsOwn_data() {
    QTest::addColumn<bool>("chinese");
    QTest::newRow("english") << false;
    QTest::newRow("chinese") << true;
}

// A key two entries of one menu share only moves between them.
void KeyboardAccessTest::everyEntryHasAKeyOfItsOwn() {
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    if (chinese) QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QList<QKeySequence> tops;
    for (int top = 0; top < 3; ++top) {
        QMenu* menu = rig.dialog->View().TopMenu(top);
        // mnemonic() turns the letter after the & into Alt plus that letter, so "&File" gives
        // Alt+F; a text without one gives an empty sequence.
        tops << QKeySequence::mnemonic(menu->title());
        // Started afresh for each menu: a letter may return in another menu, only not within the
        // same one.
        QList<QKeySequence> keys;
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator()) continue;
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            QVERIFY2(!key.isEmpty(), qPrintable(entry->text()));
            QVERIFY2(!keys.contains(key), qPrintable(entry->text()));
            keys << key;
        }
    }
    // Compared in menu order and the same for both languages, so a translated title must keep its
    // Latin letter.
    QCOMPARE(tops, (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_F), QKeySequence(Qt::ALT | Qt::Key_O),
                                        QKeySequence(Qt::ALT | Qt::Key_H)}));
}

void KeyboardAccessTest::f10OpensTheFirstMenu() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(ShowConnected(rig));
    QMenu* file = rig.dialog->View().TopMenu(0);
    // Sent to the focused panel control, so F10 has to work from inside the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QVERIFY(file->isVisible());
    QCOMPARE(rig.dialog->Menu()->activeAction(), file->menuAction());
    // The first entry is already highlighted, so Enter or the arrows work at once.
    QCOMPARE(file->activeAction(), rig.dialog->View().MenuAction(ids::kCmdExportData));
    // Right goes on to the next menu, Escape twice back to the panel.
    QTest::keyClick(file, Qt::Key_Right);
    QMenu* operation = rig.dialog->View().TopMenu(1);
    QVERIFY(operation->isVisible());
    QVERIFY(!file->isVisible());
    operation->hide();
}

void KeyboardAccessTest::upAndDownStepASpinField_data() {
    // Each row pairs a text field with its spin buttons, on a kind of ESC that shows them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("spin");
    QTest::newRow("air cells") << 1 << ids::kCellsField << ids::kCellsSpin;
    QTest::newRow("air gear") << 1 << ids::kGearField << ids::kGearSpin;
    QTest::newRow("multi low end") << 5 << ids::kLowEndField << ids::kLowEndSpin;
    QTest::newRow("multi high end") << 5 << ids::kHighEndField << ids::kHighEndSpin;
}

// Up moves the field as a click on the upper spin button does, Down back.
void KeyboardAccessTest::upAndDownStepASpinField() {
    QFETCH(int, kind);
    QFETCH(int, field);
    QFETCH(int, spin);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind);
    test::DialogRig rig(esc);
    QVERIFY(ShowConnected(rig));
    auto* edit = qobject_cast<QLineEdit*>(Control(rig, field));
    auto* buttons = qobject_cast<app::SpinButtons*>(Control(rig, spin));
    // The field must be visible for this kind, since a hidden one cannot take the focus.
    QVERIFY(edit && buttons && edit->isVisible());
    const QString before = edit->text();
    buttons->UpButton()->click();
    const QString clicked = edit->text();
    // The start value must leave room to step up; at the upper limit a dead Up key would go
    // unnoticed.
    QVERIFY(clicked != before);
    buttons->DownButton()->click();
    // Back at the start value, so the keys begin where the clicks did and their texts can be
    // compared directly.
    QCOMPARE(edit->text(), before);

    edit->setFocus(Qt::TabFocusReason);
    // One press must give exactly the text that one click gave, so the key and the button share a
    // step size.
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), clicked);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), before);
}

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the test class is declared in this source file, not in a header.
QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
