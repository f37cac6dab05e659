// The installed window: texts from the user's copy of language.ini with the
// installed file behind it, pictures and logo from the installed data folder,
// and the language choice stored in the user's copy only.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/qt_control_view.h"
#include "files/data_location.h"
#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An empty working directory, an installed data folder with the repository's
// files (the first toolbar picture red, the logo green) and a home without a user folder yet.
struct Installation {
    test::WorkFolder work;
    QTemporaryDir root;
    QString installed = root.filePath("share/quorvex");
    QString user = root.filePath("home/.config/quorvex");

    Installation() {
        QDir().mkpath(installed + "/res");
        const QDir source(QUORVEX_SOURCE_DIR);
        QFile::copy(source.filePath("language.ini"), installed + "/language.ini");
        QFile::copy(source.filePath("Halviklogo.png"), installed + "/Halviklogo.png");
        for (const QString& name : QDir(source.filePath("res")).entryList({"*.bmp"}, QDir::Files))
            QFile::copy(source.filePath("res/" + name), installed + "/res/" + name);
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(installed + "/res/English.bmp", "BMP");
        QImage green(179, 67, QImage::Format_RGB32);
        green.fill(Qt::green);
        green.save(installed + "/Halviklogo.png", "PNG");
    }
    DataLocation Resolve() const {
        return ResolveDataLocation({work.Path().toStdString(), installed.toStdString(), user.toStdString()});
    }
};

QString ButtonText(test::DialogRig& rig, int id) {
    return qobject_cast<QPushButton*>(rig.dialog->View().Widget(id))->text();
}

}  // namespace

class InstalledDataTest : public QObject {
    Q_OBJECT
private slots:
    void picturesAndTextsFromTheInstalledFolder();
    void olderUserCopyGetsNewTextsFromTheInstalledFile();
    void languageChoiceGoesToTheUserCopyOnly();
};

void InstalledDataTest::picturesAndTextsFromTheInstalledFolder() {
    Installation setup;
    test::DialogRig rig({}, {}, setup.Resolve());
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QCOMPARE(rig.dialog->BaseFolder(), setup.installed);
    QCOMPARE(ButtonText(rig, ids::kReadButton), QString("Read Setting"));
    const QIcon first = rig.dialog->Toolbar()->actions().value(0)->icon();
    QCOMPARE(first.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16), QColor(Qt::red));
    const QImage logo = qobject_cast<QLabel*>(rig.dialog->View().Widget(ids::kLogo))->pixmap().toImage();
    QCOMPARE(logo.pixelColor(logo.width() / 2, logo.height() / 2), QColor(Qt::green));
    QCOMPARE(ReadFile(setup.user + "/language.ini"), ReadFile(setup.installed + "/language.ini"));
    QVERIFY(!QFile::exists(setup.work.Path() + "/language.ini"));
}

void InstalledDataTest::olderUserCopyGetsNewTextsFromTheInstalledFile() {
    Installation setup;
    QVERIFY(QDir().mkpath(setup.user));
    // Written by an older version that had neither the Read button's caption nor the title.
    QVERIFY(WriteFile(setup.user + "/language.ini",
                      "[set]\nlang_sel=0\n[english]\nsendsetting=My Send\n"));
    test::DialogRig rig({}, {}, setup.Resolve());
    QCOMPARE(ButtonText(rig, ids::kSendButton), QString("My Send"));
    QCOMPARE(ButtonText(rig, ids::kReadButton), QString("Read Setting"));
    QCOMPARE(rig.dialog->windowTitle(), QString("Quorvex ESC Programmer"));
}

void InstalledDataTest::languageChoiceGoesToTheUserCopyOnly() {
    Installation setup;
    const QByteArray installedBefore = ReadFile(setup.installed + "/language.ini");
    {
        test::DialogRig rig({}, {}, setup.Resolve());
        rig.dialog->RunCommand(ids::kCmdChinese);
        QCOMPARE(ButtonText(rig, ids::kReadButton), QString::fromUtf8("读取参数"));
    }
    QVERIFY(ReadFile(setup.user + "/language.ini").contains("lang_sel=1"));
    QCOMPARE(ReadFile(setup.installed + "/language.ini"), installedBefore);

    test::DialogRig next({}, {}, setup.Resolve());  // the next start keeps the choice
    QCOMPARE(ButtonText(next, ids::kReadButton), QString::fromUtf8("读取参数"));
}

QTEST_MAIN(InstalledDataTest)
#include "installed_data_test.moc"
