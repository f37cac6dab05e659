// The lamps repaint when a colour changes and only then: an ESC answering
// poll after poll leaves the connection group unpainted, while an ESC going
// silent, an unplug, a re-show and a replug each bring the right colours to
// the screen (the backing store, not a fresh render).
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <vector>

#include "app/qt_control_view.h"
#include "app/qt_timer_service.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

const QColor kGreen(0, 255, 0), kRed(255, 0, 0);

// Counts the paint events of a set of widgets.
class PaintCounter : public QObject {
public:
    void Watch(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The connection group box and every child of the client area inside its
// frame: its labels and the lamps' overlay.
std::vector<QWidget*> ConnectionGroupWidgets(test::DialogRig& rig) {
    const QWidget* group = rig.dialog->View().Widget(ids::kStatusGroup);
    std::vector<QWidget*> widgets;
    if (!group) return widgets;
    for (QWidget* child : rig.dialog->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && group->geometry().contains(child->geometry())) widgets.push_back(child);
    }
    return widgets;
}

// Centre colour of a lamp as the window system holds it.
QColor ShownColour(test::DialogRig& rig, const QRect& lamp) {
    const QPoint centre = rig.dialog->Client()->mapTo(rig.dialog.get(), lamp.center());
    const QImage shown = rig.dialog->screen()->grabWindow(rig.dialog->winId()).toImage();
    return shown.pixelColor(centre);
}

#define VERIFY_SHOWN(rig, usbColour, escColour)                                        \
    do {                                                                               \
        QTRY_COMPARE(ShownColour(rig, (rig).dialog->Lamps().usb), usbColour);          \
        QTRY_COMPARE(ShownColour(rig, (rig).dialog->Lamps().esc), escColour);          \
    } while (false)

// Ticks until the engine polls an ESC whose parameters are shown, or maxTicks pass.
bool TickUntilPolling(test::DialogRig& rig, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        rig.ExchangeTicks(1);
        const EngineState& s = rig.dialog->GetSession().State();
        if (s.escConnected && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling) return true;
    }
    return false;
}

}  // namespace

class LampRepaintsTest : public QObject {
    Q_OBJECT
private slots:
    void answeredPollsPaintNothing();
    void silenceUnplugReshowAndReplugRepaint();
};

void LampRepaintsTest::answeredPollsPaintNothing() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    VERIFY_SHOWN(rig, kRed, kRed);  // the first paint
    QVERIFY(rig.ConnectEsc());
    VERIFY_SHOWN(rig, kGreen, kGreen);
    QVERIFY(rig.FlushPaints());

    PaintCounter counter;
    const std::vector<QWidget*> watched = ConnectionGroupWidgets(rig);
    QVERIFY(watched.size() >= 4);  // group box, two labels, overlay
    for (QWidget* widget : watched) counter.Watch(widget);
    constexpr int kPolls = 100;
    for (int i = 0; i < kPolls; ++i) {
        rig.ExchangeTicks(1);
        QCoreApplication::processEvents();
    }
    QVERIFY(rig.FlushPaints());
    QVERIFY(rig.dialog->GetSession().State().escConnected);  // the ESC answered throughout
    QCOMPARE(counter.count, 0);
    VERIFY_SHOWN(rig, kGreen, kGreen);
}

void LampRepaintsTest::silenceUnplugReshowAndReplugRepaint() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    VERIFY_SHOWN(rig, kGreen, kGreen);
    Session& session = rig.dialog->GetSession();

    // The ESC goes silent: after its tolerated silent polls the lower lamp turns red.
    rig.box.SetSilent(true);
    int ticks = 0;
    while (session.State().escConnected && ticks++ < 100) rig.ExchangeTicks(1);
    QVERIFY(!session.State().escConnected);
    VERIFY_SHOWN(rig, kGreen, kRed);

    // It answers again.
    rig.box.SetSilent(false);
    QVERIFY(TickUntilPolling(rig, 20));
    VERIFY_SHOWN(rig, kGreen, kGreen);

    // Unplugged while the window is hidden: shown again, both lamps are red.
    rig.dialog->hide();
    rig.box.Unplug();
    session.PumpDeviceNotices();
    QVERIFY(!session.State().linkReady);
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    VERIFY_SHOWN(rig, kRed, kRed);

    // Plugged back in while shown.
    rig.box.Replug();
    session.PumpDeviceNotices();
    QVERIFY(rig.dialog->Timers().IsRunning(TIMER_LINK));
    rig.LinkTick();
    QVERIFY(TickUntilPolling(rig, 20));
    VERIFY_SHOWN(rig, kGreen, kGreen);

    // Unplugged while shown.
    rig.box.Unplug();
    session.PumpDeviceNotices();
    VERIFY_SHOWN(rig, kRed, kRed);
}

QTEST_MAIN(LampRepaintsTest)
#include "lamp_repaints_test.moc"
