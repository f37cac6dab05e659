// The window is made and shown, its pictures, icon and logo in place,
// without loading an image plug-in (Fusion's group-box frame, a picture Qt
// reads the probing way, loads them at the first paint); the toolbar's and
// the menu bar's overflow arrows still show the style's pictures once they
// are needed.
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "app/deferred_icon_style.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// The image plug-ins mapped into this process, by file name.
QStringList ImagePluginsLoaded() {
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return {"(maps unreadable)"};
    QStringList loaded;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at < 0) continue;
        const QString name = QString::fromLocal8Bit(line.mid(at + 14));
        if (!loaded.contains(name)) loaded << name;
    }
    return loaded;
}

QImage ArrowOf(QWidget* bar, const char* buttonName) {
    auto* button = bar->findChild<QToolButton*>(buttonName);
    if (button == nullptr) return {};
    return button->icon().pixmap(QSize(16, 16)).toImage();
}

}  // namespace

class StartPluginsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first: nothing in this process has read a picture before.
    void windowOpensWithoutImagePlugins();
    void overflowArrowsShowTheStylesPictures();
};

void StartPluginsTest::windowOpensWithoutImagePlugins() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();  // its first paint waits for the event loop
    // The pictures are there (a window without them would load nothing too).
    QVERIFY(!rig.dialog->windowIcon().isNull());
    QVERIFY(!rig.dialog->Toolbar()->actions().isEmpty());
    QVERIFY(!rig.dialog->Toolbar()->actions().first()->icon().isNull());
    QCOMPARE(ImagePluginsLoaded(), QStringList());
}

void StartPluginsTest::overflowArrowsShowTheStylesPictures() {
    app::UseDeferredIconStyle();
    app::UseDeferredIconStyle();  // a second call keeps the one style
    auto* style = qobject_cast<app::DeferredIconStyle*>(QApplication::style());
    QVERIFY(style != nullptr);
    QVERIFY(qobject_cast<app::DeferredIconStyle*>(style->baseStyle()) == nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));

    // Bars too narrow for their entries show the arrow.
    QWidget window;
    window.resize(60, 120);
    auto* menuBar = new QMenuBar(&window);
    menuBar->setNativeMenuBar(false);
    for (const char* title : {"First", "Second", "Third", "Fourth"}) menuBar->addMenu(title);
    menuBar->setGeometry(0, 0, 60, menuBar->sizeHint().height());
    auto* toolbar = new QToolBar(&window);
    for (int i = 0; i < 8; ++i) toolbar->addAction(QString::number(i));
    toolbar->setGeometry(0, 40, 60, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage horizontal =
        plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(QSize(16, 16)).toImage();
    QVERIFY(!horizontal.isNull());
    QCOMPARE(ArrowOf(menuBar, "qt_menubar_ext_button"), horizontal);
    QCOMPARE(ArrowOf(toolbar, "qt_toolbar_ext_button"), horizontal);
    // Right to left, the arrow points the other way, as the style draws it.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QCOMPARE(QApplication::style()
                 ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft)
                 .pixmap(QSize(16, 16))
                 .toImage(),
             plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft)
                 .pixmap(QSize(16, 16))
                 .toImage());
    // Icons it does not defer come from the style itself.
    QCOMPARE(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(32, 32)).toImage(),
             plain->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(32, 32)).toImage());
}

QTEST_MAIN(StartPluginsTest)
#include "start_plugins_linux_test.moc"
