// The About box: texts and the program's version, the link's look and
// cursor, the click that opens the address and leaves the box open, and the
// library version text.
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/about_dlg.h"
#include "app/app_settings.h"
#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Only the version call answers; the About box asks nothing else.
class VersionOnlyHid final : public HidLibrary {
public:
    // These four fields are the whole answer of GetHidLibraryVersion. A test that needs other
    // values sets them before it builds the box; the defaults stand for a successful call
    // reporting release 0.0.
    HidStatus status = kHidSuccess;
    std::uint8_t major = 0, minor = 0;
    bool release = true;
    // The remaining calls report no devices, empty values or a failure. Open and
    // GetInputReportInterrupt still set their output to 0, so a caller does not read an unset
    // handle or length.
    std::uint32_t GetNumHidDevices(std::uint16_t, std::uint16_t) override { return 0; }
    HidStatus GetHidString(std::uint32_t, std::uint16_t, std::uint16_t, std::uint8_t, std::string&) override { return kHidNotFound; }
    HidStatus Open(HidHandle& h, std::uint32_t, std::uint16_t, std::uint16_t, std::uint32_t) override { h = 0; return kHidNotFound; }
    bool IsOpened(HidHandle) override { return false; }
    HidStatus Close(HidHandle) override { return kHidInvalidHandle; }
    void SetTimeouts(HidHandle, std::uint32_t, std::uint32_t) override {}
    std::uint16_t GetOutputReportBufferLength(HidHandle) override { return 0; }
    std::uint32_t GetMaxReportRequest(HidHandle) override { return 0; }
    HidStatus SetOutputReportInterrupt(HidHandle, const std::uint8_t*, std::uint32_t) override { return kHidNotOpened; }
    HidStatus SetOutputReportControl(HidHandle, const std::uint8_t*, std::uint32_t) override { return kHidNotOpened; }
    HidStatus GetInputReportInterrupt(HidHandle, std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t& n) override { n = 0; return kHidNotOpened; }
    HidStatus GetString(HidHandle, std::uint8_t, std::string&) override { return kHidNotOpened; }
    HidGuid GetHidGuid() override { return {}; }
    // The numbers are handed over even when status is a failure. That lets the "no answer" row
    // show that the box goes by the status and ignores the 9.9 beside it.
    HidStatus GetHidLibraryVersion(std::uint8_t& ma, std::uint8_t& mi, bool& rel) override {
        ma = major;
        mi = minor;
        rel = release;
        return status;
    }
};

}  // namespace

// QDesktopServices hands an address to a QObject by the name of one of its slots, which is why
// this is a class with a slot and not a plain function.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The slot is looked up by the text "open" at run time, so renaming it breaks the test without
    // a compile error.
    void open(const QUrl& url) { opened << url; }
};

// QTest runs the private slots as tests in the order declared; a slot ending in _data only
// supplies the rows for the one it is named after.
class AboutTest : public QObject {
    Q_OBJECT
private slots:
    void texts();
    void onlyTheLinkLooksLikeALink();
    void clickOpensAddressAndStaysOpen();
    void libraryVersionText_data();
    void libraryVersionText();
    void aboutCommandRunsTheBoxModally();
};

void AboutTest::texts() {
    // Declared before the box so that it is destroyed after it, as in the other tests here.
    VersionOnlyHid hid;
    app::CAboutDlg about(hid, nullptr);
    QCOMPARE(qobject_cast<QLabel*>(about.Control(app::CAboutDlg::kProduct))->text(), QString("Tarnwell"));
    QCOMPARE(qobject_cast<QLabel*>(about.Control(app::CAboutDlg::kCopyright))->text(), QString(app::kCopyrightLine));
    QCOMPARE(qobject_cast<QLabel*>(about.Control(app::CAboutDlg::kLink))->text(), QString(app::kMakerWebAddress));
    QCOMPARE(about.windowTitle(), QString("About"));
    // The two literals are joined at compile time, so QUORVEX_VERSION has to be defined as a
    // quoted string.
    QCOMPARE(about.ProgramVersion()->text(), QString("Version " QUORVEX_VERSION));
}

void AboutTest::onlyTheLinkLooksLikeALink() {
    VersionOnlyHid hid;
    app::CAboutDlg about(hid, nullptr);
    QWidget* link = about.Control(app::CAboutDlg::kLink);
    QCOMPARE(link->font().family(), QString("Arial"));
    QCOMPARE(link->font().pixelSize(), 16);
    QVERIFY(link->font().bold());
    QVERIFY(link->font().underline());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 50, 255));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    for (int id : {1060, 1061, 1}) {
        QWidget* other = about.Control(id);
        QVERIFY(!other->font().underline());
        QVERIFY(other->palette().color(QPalette::WindowText) != QColor(0, 50, 255));
        // The attribute is tested rather than the cursor's shape, because a widget without a
        // cursor of its own reports the one of its parent.
        QVERIFY(!other->testAttribute(Qt::WA_SetCursor));
    }
    // A cursor set on the box itself would show over all its texts, so it must have none either.
    QVERIFY(!about.testAttribute(Qt::WA_SetCursor));
}

void AboutTest::clickOpensAddressAndStaysOpen() {
    UrlCatcher catcher;
    // From here on https addresses go to the catcher instead of a browser. The handler is chosen
    // by scheme, so the click is seen only while kMakerWebAddress is an https address.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    VersionOnlyHid hid;
    app::CAboutDlg about(hid, nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.Control(app::CAboutDlg::kProduct), Qt::LeftButton);  // other text: nothing
    QTest::mouseClick(about.Control(app::CAboutDlg::kCopyright), Qt::LeftButton);
    QVERIFY(catcher.opened.isEmpty());
    QTest::mouseClick(about.Control(app::CAboutDlg::kLink), Qt::LeftButton);
    // Comparing the whole list also shows that one click opens the address once.
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(app::kMakerWebAddress)});
    QVERIFY(about.isVisible());
    QDesktopServices::unsetUrlHandler("https");
}

// The column names and types must agree with the QFETCH lines of libraryVersionText, which finds
// them by name at run time.
void AboutTest::libraryVersionText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("release");
    QTest::addColumn<QString>("text");
    // Major 2, minor 1 and release false give "2.1 (Debug)"; a release library gets no suffix. The
    // minor number is printed as it is, without padding: 0 and 13 give 0.13.
    QTest::newRow("debug") << int(kHidSuccess) << 2 << 1 << false << "HID library 2.1 (Debug)";
    QTest::newRow("release") << int(kHidSuccess) << 0 << 13 << true << "HID library 0.13";
    QTest::newRow("top values") << int(kHidSuccess) << 255 << 255 << true << "HID library 255.255";
    QTest::newRow("no answer") << int(kHidUnknownError) << 9 << 9 << true << "HID library: no answer";
}

void AboutTest::libraryVersionText() {
    QFETCH(int, status);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, release);
    QFETCH(QString, text);
    VersionOnlyHid hid;
    hid.status = HidStatus(status);
    hid.major = std::uint8_t(major);
    hid.minor = std::uint8_t(minor);
    hid.release = release;
    app::CAboutDlg about(hid, nullptr);
    auto* label = qobject_cast<QLabel*>(about.Control(app::CAboutDlg::kLibraryVersion));
    QCOMPARE(label->text(), text);
    // The label must show the text in full, so its width in the label's own font is measured
    // against the space inside the label.
    QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width());
}

void AboutTest::aboutCommandRunsTheBoxModally() {
    test::WorkFolder folder;
    test::DialogRig rig;
    rig.dialog->show();
    QString seen;
    // The timer has to be set before the command runs, because RunCommand does not return while
    // the box is open. It fires inside the box's own event loop, reads the text and closes the
    // box. Without a modal About box, seen stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<app::CAboutDlg*>(QApplication::activeModalWidget())) {
            seen = qobject_cast<QLabel*>(about->Control(app::CAboutDlg::kProduct))->text();
            about->accept();
        }
    });
    QVERIFY(rig.dialog->RunCommand(ids::kCmdAbout));  // returns once the box is closed
    QCOMPARE(seen, QString("Tarnwell"));
    QVERIFY(rig.dialog->isVisible());
}

// The classes with Q_OBJECT are defined in this source, so the generated moc code is included
// after them rather than compiled on its own.
QTEST_MAIN(AboutTest)
#include "about_test.moc"
