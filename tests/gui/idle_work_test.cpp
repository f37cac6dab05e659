// Work the window does on its own, counted: polls answered by a connected
// ESC change no menu entry or button (each change reaches the menus, the
// toolbar and the shortcuts).
#include <QEvent>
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

}  // namespace

class IdleWorkTest : public QObject {
    Q_OBJECT
private slots:
    void answeredPollsChangeNoCommand();
};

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

QTEST_MAIN(IdleWorkTest)
#include "idle_work_test.moc"
