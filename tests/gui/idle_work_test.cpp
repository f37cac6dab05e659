// Work the window does on its own, counted: a start in the usual language
// gives no list a font change (each change makes Qt build the list's popup),
// a popup opened later still shows its list's font, and polls answered by a
// connected ESC change no menu entry or button (each change reaches the
// menus, the toolbar and the shortcuts), while an entry added later is
// greyed with the others.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QMenu>
#include <QTest>

#include "app/qt_control_view.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Counts the events of one type that reach objects accepted by a filter.
class EventCounter final : public QObject {
public:
    EventCounter(QEvent::Type type, std::function<bool(QObject*)> accept)
        : type_(type), accept_(std::move(accept)) {
        qApp->installEventFilter(this);
    }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_ && accept_(watched)) ++count;
        return false;
    }

private:
    QEvent::Type type_;
    std::function<bool(QObject*)> accept_;
};

QList<QComboBox*> Lists(test::DialogRig& rig) {
    return rig.dialog->Client()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

class IdleWorkTest : public QObject {
    Q_OBJECT
private slots:
    void startInTheUsualLanguageChangesNoListFont();
    void popupShowsItsListFont_data();
    void popupShowsItsListFont();
    void answeredPollsChangeNoCommand();
    void entryAddedLaterIsGreyedWithTheOthers();
};

void IdleWorkTest::startInTheUsualLanguageChangesNoListFont() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    EventCounter fontChanges(QEvent::FontChange, [](QObject* o) { return qobject_cast<QComboBox*>(o) != nullptr; });
    test::DialogRig rig;
    const QList<QComboBox*> lists = Lists(rig);
    QVERIFY(lists.size() >= 10);
    QCOMPARE(fontChanges.count, 0);
    // The lists have the panel's font all the same.
    const QFont& text = rig.dialog->View().TextFont();
    QCOMPARE(QFontInfo(text).family(), QFontInfo(QFont("Arial")).family());
    for (QComboBox* list : lists) QCOMPARE(list->font(), text);
}

void IdleWorkTest::popupShowsItsListFont_data() {
    QTest::addColumn<int>("flag");
    QTest::newRow("english") << 0;
    QTest::newRow("chinese") << 1;
}

void IdleWorkTest::popupShowsItsListFont() {
    QFETCH(int, flag);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ApplyTextFont(std::uint8_t(flag));
    for (int id : {ids::kMotorTimingList, ids::kBattTypeList}) {
        auto* list = qobject_cast<QComboBox*>(rig.dialog->View().Widget(id));
        QVERIFY(list);
        QVERIFY(list->count() > 0);
        list->showPopup();
        QCOMPARE(list->view()->font(), list->font());
        list->hidePopup();
    }
}

void IdleWorkTest::answeredPollsChangeNoCommand() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    rig.ExchangeTicks(5);
    QCoreApplication::processEvents();
    EventCounter actionChanges(QEvent::ActionChanged, [](QObject*) { return true; });
    constexpr int kPolls = 100;
    for (int i = 0; i < kPolls; ++i) {
        rig.ExchangeTicks(1);
        QCoreApplication::processEvents();
    }
    QVERIFY(rig.dialog->GetSession().State().escConnected);  // answered throughout
    QCOMPARE(actionChanges.count, 0);
}

// The window reads the entries' commands once; an entry added afterwards
// must still be greyed and restored with the one it repeats.
void IdleWorkTest::entryAddedLaterIsGreyedWithTheOthers() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    QAction* built = view.MenuAction(ids::kCmdRestore);
    QVERIFY(built && built->isEnabled());
    QAction* added = view.TopMenu(1)->addAction("Restore Default Data, again");
    added->setData(ids::kCmdRestore);
    QVERIFY(rig.dialog->RunCommand(ids::kReadButton));  // no restore while the ESC is read
    QVERIFY(!built->isEnabled());
    QVERIFY(!added->isEnabled());
    for (int i = 0; i < 20 && !built->isEnabled(); ++i) rig.ExchangeTicks(1);
    QVERIFY(built->isEnabled());
    QVERIFY(added->isEnabled());
}

QTEST_MAIN(IdleWorkTest)
#include "idle_work_test.moc"
