// The whole window fits the screens a hobbyist's laptop has: 1280 x 720 at
// 96 dpi and 1920 x 1080 at 150 %, each with a 48-pixel task bar (72 pixels
// at 150 %), for every ESC kind, an unknown kind and no ESC, in both
// languages.  The offscreen platform draws no frame, so the outer size is the
// window's as the layout gives it plus a title bar of 32 pixels at 96 dpi,
// grown with the screen's scale as a window manager's title bar grows; the
// side borders are left at 0, as most window managers draw them.  ctest runs
// this at 96 dpi, at QT_SCALE_FACTOR=1.5 and at QT_FONT_DPI=144.
#include <QScreen>
#include <QTest>
#include <cmath>

#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

constexpr int kTitleBarAt96Dpi = 32;

struct Screen {
    double scale;  // device pixels per pixel of a 96-dpi screen
    QSize pixels;
    int taskBar;
};
constexpr Screen kScreens[] = {
    {1.0, QSize(1280, 720), 48},
    {1.5, QSize(1920, 1080), 72},
};

// The screen scale this run draws at: Qt's device pixel ratio times the font
// resolution over 96.
double DrawScale(const QWidget& window) {
    return window.devicePixelRatioF() * window.logicalDpiY() / 96.0;
}

const Screen* ScreenFor(double scale) {
    for (const Screen& screen : kScreens)
        if (std::abs(screen.scale - scale) < 0.01) return &screen;
    return nullptr;
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
};

void WindowFitTest::windowFitsTheScreen_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("chinese");
    for (int kind : {0, 1, 2, 3, 4, 5, 9}) {  // 0: no ESC answers; 9: a kind the tool does not know
        for (bool chinese : {false, true}) {
            const QByteArray name = (kind == 0 ? QByteArray("no ESC") : "kind " + QByteArray::number(kind)) +
                                    (chinese ? " chinese" : " english");
            QTest::newRow(name.constData()) << kind << chinese;
        }
    }
}

void WindowFitTest::windowFitsTheScreen() {
    QFETCH(int, kind);
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind == 0 ? 2 : kind);
    test::DialogRig rig(esc);
    if (chinese) rig.dialog->RunCommand(ids::kCmdChinese);
    if (kind != 0) QVERIFY(rig.ConnectEsc());
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));

    const double scale = DrawScale(*rig.dialog);
    const Screen* screen = ScreenFor(scale);
    if (!screen) QSKIP(qPrintable(QString("no laptop screen at scale %1").arg(scale)));
    const double ratio = rig.dialog->devicePixelRatioF();
    const QSize window = rig.dialog->frameGeometry().size();
    const int titleBar = int(std::lround(kTitleBarAt96Dpi * scale));
    const int outerWidth = int(std::lround(window.width() * ratio));
    const int outerHeight = int(std::lround(window.height() * ratio)) + titleBar;
    const QString measured = QString("outer %1 x %2 device pixels (title bar %3) on %4 x %5 less %6")
                                 .arg(outerWidth).arg(outerHeight).arg(titleBar)
                                 .arg(screen->pixels.width()).arg(screen->pixels.height()).arg(screen->taskBar);
    qInfo("%s", qPrintable(measured));
    QVERIFY2(outerWidth <= screen->pixels.width(), qPrintable(measured));
    QVERIFY2(outerHeight <= screen->pixels.height() - screen->taskBar, qPrintable(measured));

    // The layout does not follow a resize, so the window takes none.
    QCOMPARE(rig.dialog->minimumSize(), rig.dialog->size());
    QCOMPARE(rig.dialog->maximumSize(), rig.dialog->size());
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
