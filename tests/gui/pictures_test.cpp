// Toolbar pictures and the logo from the working folder, and what happens
// when they or the working folder itself cannot be read: the window opens.
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <cerrno>
#include <string>
#include <unistd.h>
#include <sys/stat.h>

#include "app/logo_picture.h"
#include "app/qt_control_view.h"
#include "app/toolbar_items.h"
#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// The tests write pictures or a logo into a temporary working folder, build the window there and
// read back the pixels it shows. Colour i belongs to file i, so the colour on a button tells which
// file its picture came from. Files are put in place before the window is created, because the
// tests check what it shows without asking for a reload. The last tests take the folder itself out
// of reach and check that the window still opens.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
const char* const kFiles[] = {"English.bmp", "Chinese.bmp", "ImportData.bmp", "ExportData.bmp", "Restore.bmp", "Exit.bmp"};

// Centre colour of a toolbar button's picture, or an invalid colour when it has none.
QColor ButtonColour(QToolBar* toolbar, int position) {
    QList<QAction*> actions;
    for (QAction* a : toolbar->actions())
        if (toolbar->widgetForAction(a)) actions << a;
    const QIcon icon = actions.value(position)->icon();
    // A default QColor is invalid, which no picture's pixel can be, so callers can tell a button
    // without a picture from one of any colour.
    if (icon.isNull()) return {};
    return icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16);
}

QImage LogoShown(test::DialogRig& rig) {
    return qobject_cast<QLabel*>(rig.dialog->View().Widget(ids::kLogo))->pixmap().toImage();
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void missingPictureMovesLaterOnesUp_data();
    void missingPictureMovesLaterOnesUp();
    void lightGreyIsTransparent();
    void logoTransparencyTurnsBlack();
    void badLogoKeepsBuiltIn_data();
    void badLogoKeepsBuiltIn();
    void overlongWorkingFolderStillOpens();
    void vanishedWorkingFolderGivesEmptyBase();
};

void PicturesTest::missingPictureMovesLaterOnesUp_data() {
    QTest::addColumn<int>("missing");  // file index left out, -1 none
    QTest::newRow("all present") << -1;
    QTest::newRow("English missing") << 0;
    QTest::newRow("ImportData missing") << 2;
    QTest::newRow("Exit missing") << 5;
}

void PicturesTest::missingPictureMovesLaterOnesUp() {
    QFETCH(int, missing);
    test::WorkFolder folder;
    for (int i = 0; i < 6; ++i)
        if (i != missing) folder.WritePicture(kFiles[i], kColours[i]);
    test::DialogRig rig;
    // The file index runs one ahead of the button once the missing file is passed. With file 2
    // missing, buttons 0 and 1 show files 0 and 1, button 2 shows file 3, and button 5 reaches
    // index 6, where no picture is left. With -1 nothing is skipped and the two stay equal.
    int file = 0;
    for (int button = 0; button < 6; ++button, ++file) {
        if (file == missing) ++file;
        const QColor shown = ButtonColour(rig.dialog->Toolbar(), button);
        if (file < 6) {
            QCOMPARE(shown, kColours[file]);
        } else {
            QVERIFY2(!shown.isValid(), "the last button should show no picture");
        }
    }
    // The window is not shown in this test, so isVisible() would be false; isVisibleTo() asks
    // whether the toolbar would appear along with it.
    QVERIFY(rig.dialog->Toolbar()->isVisibleTo(rig.dialog.get()));
}

void PicturesTest::lightGreyIsTransparent() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const std::vector<QImage> pictures = app::LoadToolbarPictures(folder.Path() + "/res/");
    QCOMPARE(int(pictures.size()), 6);
    for (const QImage& picture : pictures) {
        QCOMPARE(picture.size(), QSize(32, 32));
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);  // the grey corner
        // One fully opaque pixel is enough to show that clearing the grey did not clear the whole
        // picture.
        bool opaque = false;
        for (int y = 0; y < 32 && !opaque; ++y)
            for (int x = 0; x < 32 && !opaque; ++x) opaque = picture.pixelColor(x, y).alpha() == 255;
        QVERIFY(opaque);
    }
}

void PicturesTest::logoTransparencyTurnsBlack() {
    test::WorkFolder folder;
    QImage logo(179, 67, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 20; y < 40; ++y)
        for (int x = 50; x < 100; ++x) logo.setPixelColor(x, y, QColor(255, 255, 255));
    QVERIFY(logo.save(folder.Path() + "/Halviklogo.png"));
    test::DialogRig rig;
    const QImage shown = LogoShown(rig);
    QCOMPARE(shown.size(), QSize(179, 67));
    // (5, 5) lies outside the white block, which covers x 50 to 99 and y 20 to 39; (60, 30) lies
    // inside it.
    QCOMPARE(shown.pixelColor(5, 5), QColor(0, 0, 0));
    QCOMPARE(shown.pixelColor(60, 30), QColor(255, 255, 255));
}

void PicturesTest::badLogoKeepsBuiltIn_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("garbage") << QByteArray("not a picture at all");
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The 16 bytes are the 8-byte signature, a 4-byte length and the chunk name, with no image
    // size after them.
    QTest::newRow("truncated png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
}

void PicturesTest::badLogoKeepsBuiltIn() {
    QFETCH(QByteArray, content);
    test::WorkFolder folder;
    if (!content.isEmpty()) {
        // The file object closes at the end of this block, so its content is on disk before the
        // window looks for it.
        QFile file(folder.Path() + "/Halviklogo.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    test::DialogRig rig;
    const QImage builtIn = app::BuiltInLogo();
    // Without this check, two null images would compare equal and the test would pass with no logo
    // at all.
    QVERIFY(!builtIn.isNull());
    QCOMPARE(LogoShown(rig).convertToFormat(QImage::Format_ARGB32_Premultiplied), builtIn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

namespace {
// Working folder nested deeper than a path may name (over 4096 bytes); left
// and removed again on destruction.
struct DeepFolder {
    // 25 levels of 200 characters and a slash add 5025 bytes to the path, past the 4096 limit.
    const std::string part = std::string(200, 'd');
    int depth = 0;
    DeepFolder() {
        // Each level is made and entered by its short relative name, since the full path would be
        // too long to pass. The count rises only after chdir succeeds, so it equals the levels to
        // climb back.
        while (depth < 25 && (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) && ::chdir(part.c_str()) == 0)
            ++depth;
    }
    ~DeepFolder() {
        // Climbing out comes first, then the folder just left is removed. A failure ends the loop,
        // as a parent that still holds a folder cannot be removed.
        for (; depth > 0; --depth)
            if (::chdir("..") != 0 || ::rmdir(part.c_str()) != 0) break;
    }
};
}  // namespace

void PicturesTest::overlongWorkingFolderStillOpens() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();  // present at the top, out of reach from the deep folder
    // Declared after the work folder and before the window, so the window goes first, then the
    // process climbs back to the top, and only then is the work folder destroyed.
    DeepFolder deep;
    QCOMPARE(deep.depth, 25);
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QCOMPARE(LogoShown(rig).convertToFormat(QImage::Format_ARGB32_Premultiplied),
             app::BuiltInLogo().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    for (int button = 0; button < 6; ++button) QVERIFY(!ButtonColour(rig.dialog->Toolbar(), button).isValid());
    rig.dialog->RunCommand(ids::kCmdExit);
    QVERIFY(!rig.dialog->isVisible());
}

void PicturesTest::vanishedWorkingFolderGivesEmptyBase() {
    test::WorkFolder folder;
    QVERIFY(QDir(folder.Path()).mkdir("gone"));
    QVERIFY(QDir::setCurrent(folder.Path() + "/gone"));
    // Removing the current folder leaves the process in a directory that no longer has a path,
    // which is the state the window must start in.
    QVERIFY(::rmdir((folder.Path() + "/gone").toLocal8Bit().constData()) == 0);
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QCOMPARE(rig.dialog->BaseFolder(), QString());
    QVERIFY(!LogoShown(rig).isNull());
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
