// The two lamps: placement from frame 1011, colours from each flag on its
// own, repaints limited to the lamps' area, and the simulated ESC turning
// both green.
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QToolBar>

#include "app/lamps.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Pixels are compared with these exactly, without tolerance.
const QColor kGreen(0, 255, 0), kRed(255, 0, 0);

// Records the regions of the paint events of one widget.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    // Union of the regions in the widget's own coordinates; an area painted twice counts once, and
    // nothing is ever taken out.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints while it is recorded.
        return false;
    }
};

}  // namespace

class LampsTest : public QObject {
    Q_OBJECT
private slots:
    void placedFromHiddenFrame();
    void coloursFollowEachFlag_data();
    void coloursFollowEachFlag();
    void lampRepaintCoversOnlyLampsRect();
    void simulatedEscTurnsBothGreen();
    void upperLampAloneWithoutEsc();
};

void LampsTest::placedFromHiddenFrame() {
    test::WorkFolder folder;
    test::DialogRig rig;
    app::QtControlView& view = rig.dialog->View();
    const Rect anchor = view.ControlRect(ids::kLampAnchor);
    const app::LampRects& lamps = rig.dialog->Lamps();
    // Each lamp stands at the frame's left edge, left of its label and
    // centred on it within a pixel, a square one pixel less than its height.
    const std::pair<QRect, int> pairs[] = {{lamps.usb, ids::kUsbLampLabel}, {lamps.esc, ids::kEscLampLabel}};
    for (const auto& [lamp, labelId] : pairs) {
        const QRect label = view.Widget(labelId)->geometry();
        QCOMPARE(lamp.left(), anchor.left);
        QVERIFY2(lamp.right() < label.left(), qPrintable(QString::number(labelId)));
        QVERIFY2(std::abs(2 * lamp.center().y() - 2 * label.center().y()) <= 2, qPrintable(QString::number(labelId)));
        QCOMPARE(lamp.width(), label.height() - 1);
        QCOMPARE(lamp.height(), lamp.width());
    }
    QCOMPARE(lamps.both, lamps.usb | lamps.esc);
    QVERIFY(!view.IsVisible(ids::kLampAnchor));
}

// Qt Test pairs this with coloursFollowEachFlag by the _data suffix and runs that test once per
// row; the column names must match the QFETCH names there.
void LampsTest::coloursFollowEachFlag_data() {
    QTest::addColumn<bool>("linkReady");
    QTest::addColumn<bool>("escConnected");
    QTest::newRow("none") << false << false;
    QTest::newRow("link only") << true << false;
    QTest::newRow("esc only") << false << true;
    QTest::newRow("both") << true << true;
}

void LampsTest::coloursFollowEachFlag() {
    QFETCH(bool, linkReady);
    QFETCH(bool, escConnected);
    const app::LampRects lamps = app::ToLampRects({{10, 5, 30, 25}, {10, 35, 30, 55}, {10, 5, 30, 55}});
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        app::PaintLamps(painter, lamps, linkReady, escConnected);
    }
    QCOMPARE(test::CentreColour(image, lamps.usb), linkReady ? kGreen : kRed);
    QCOMPARE(test::CentreColour(image, lamps.esc), escConnected ? kGreen : kRed);
    const struct { QRect rect; bool on; } squares[] = {{lamps.usb, linkReady}, {lamps.esc, escConnected}};
    for (const auto& square : squares) {  // black one-pixel outline on the square's edge, fill inside
        const QRect& r = square.rect;
        QCOMPARE(image.pixelColor(r.topLeft()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(r.bottomRight()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(1, 1)), square.on ? kGreen : kRed);
        QCOMPARE(image.pixelColor(r.bottomRight() + QPoint(1, 1)), QColor(Qt::white));
    }
    QCOMPARE(image.pixelColor(lamps.usb.center() + QPoint(0, 15)), QColor(Qt::white));  // gap between
}

void LampsTest::lampRepaintCoversOnlyLampsRect() {
    test::WorkFolder folder;
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    QVERIFY(rig.FlushPaints());  // the panel's own paints after connecting
    // The ESC falls silent: the commands that need its parameters grey at
    // once (it is to be read anew); after its tolerated silent polls only the
    // lower lamp and the commands whose state changes again are repainted.
    rig.box.SetSilent(true);
    rig.ExchangeTicks(10);
    QVERIFY(!CommandAllowed(rig.dialog->GetSession().Mode(), UserCommand::Send));
    QVERIFY(rig.FlushPaints());
    QWidget* client = rig.dialog->Client();
    QList<QWidget*> commands;
    for (QAction* action : rig.dialog->Toolbar()->actions())
        if (QWidget* w = rig.dialog->Toolbar()->widgetForAction(action)) commands << w;
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kUpdateButton}) commands << rig.dialog->View().Widget(id);
    QList<bool> enabledBefore;
    for (QWidget* w : commands) enabledBefore << w->isEnabled();
    PaintRecorder recorder(client);
    for (int ticks = 0; rig.dialog->GetSession().State().escConnected && ticks < 100; ++ticks)
        rig.ExchangeTicks(1);
    QVERIFY(!rig.dialog->GetSession().State().escConnected);
    QRegion expected(rig.dialog->Lamps().both);
    // The status field says so in words, beside the lamp.
    QWidget* field = rig.dialog->View().Widget(ids::kStatusField);
    expected += QRect(field->mapTo(client, QPoint(0, 0)), field->size());
    for (int i = 0; i < commands.size(); ++i) {
        if (commands[i]->isEnabled() != enabledBefore[i])
            expected += QRect(commands[i]->mapTo(client, QPoint(0, 0)), commands[i]->size());
    }
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QTRY_COMPARE(recorder.painted, expected);
}

void LampsTest::simulatedEscTurnsBothGreen() {
    test::ConnectedWindow rig;
    rig.dialog->show();
    const app::LampRects lamps = rig.dialog->Lamps();
    QImage shot = rig.GrabClient();
    QCOMPARE(test::CentreColour(shot, lamps.usb), kRed);
    QCOMPARE(test::CentreColour(shot, lamps.esc), kRed);
    rig.LinkTick();
    int ticks = 0;
    while (!(rig.dialog->GetSession().State().linkReady && rig.dialog->GetSession().State().escConnected) && ticks < 20) {
        rig.ExchangeTicks(1);
        ++ticks;
    }
    QVERIFY2(ticks < 20, "lamps not green within 20 ticks");
    shot = rig.GrabClient();
    QCOMPARE(test::CentreColour(shot, lamps.usb), kGreen);
    QCOMPARE(test::CentreColour(shot, lamps.esc), kGreen);
}

void LampsTest::upperLampAloneWithoutEsc() {
    test::WorkFolder folder;
    test::DialogRig rig;
    // Detached before the first link tick, so no poll is ever answered and the link flag has to
    // rise from the box alone.
    rig.box.DetachEsc();
    rig.dialog->show();
    rig.LinkTick();
    // Gives the exchange ten chances to mark an ESC as connected by mistake before the flags and
    // lamps are checked.
    rig.ExchangeTicks(10);
    QVERIFY(rig.dialog->GetSession().State().linkReady);
    QVERIFY(!rig.dialog->GetSession().State().escConnected);
    const QImage shot = rig.GrabClient();
    QCOMPARE(test::CentreColour(shot, rig.dialog->Lamps().usb), kGreen);
    QCOMPARE(test::CentreColour(shot, rig.dialog->Lamps().esc), kRed);
}

QTEST_MAIN(LampsTest)
#include "lamps_test.moc"
