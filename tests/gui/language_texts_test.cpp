// The window in Chinese: the parameter texts of every kind, the Exit entry,
// the toolbar's tips and Qt's own texts follow the language; a language file
// without the newer entries still gives English ones.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QToolBar>

#include "app/qt_control_view.h"
#include "app/qt_translations.h"
#include "app/toolbar_items.h"
#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// key -> value of one section of an ini file.
QMap<QString, QString> Section(const QString& path, const QString& name) {
    QMap<QString, QString> values;
    QFile file(path);
    // A file that cannot be opened looks like an empty section, so callers that need an entry
    // check that its value is not empty.
    if (!file.open(QIODevice::ReadOnly)) return values;
    QTextStream in(&file);
    QString current;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            // Drops the brackets: "[chinese]" has 9 characters, and the 7 from position 1 on are
            // the name.
            current = line.mid(1, line.size() - 2);
        } else if (current == name && line.contains('=') && !line.startsWith(';')) {
            // Splits at the first equals sign only, so "a=b=c" gives key "a" and value "b=c". A
            // key that occurs twice keeps its last value.
            const qsizetype eq = line.indexOf('=');
            values.insert(line.left(eq), line.mid(eq + 1));
        }
    }
    return values;
}

// True for an empty text as well, which is why the set of permitted Latin texts in
// chinesePanelOfEveryKind has to contain "".
bool AsciiOnly(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// Looks the text up anew on each call through the translators installed at that moment. With none
// that knows it, Qt hands back the source text "&Yes", so the result shows whether a Qt
// translation is active.
QString Yes() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }

}  // namespace

class LanguageTextsTest : public QObject {
    Q_OBJECT
private slots:
    void chinesePanelOfEveryKind_data();
    void chinesePanelOfEveryKind();
    void exitAndTipsFromTheLanguageFile_data();
    void exitAndTipsFromTheLanguageFile();
    void olderLanguageFileKeepsBuiltInTexts();
    void qtTranslationFollowsTheLanguage();
};

void LanguageTextsTest::chinesePanelOfEveryKind_data() {
    QTest::addColumn<int>("kind");
    for (int kind = 1; kind <= 5; ++kind) QTest::newRow(qPrintable(QString("kind %1").arg(kind))) << kind;
}

// Every visible caption and item is Chinese, unless the Chinese texts
// themselves are Latin ("5.0V", "100%") or the caption is one the language
// file does not give (the calculator's).
void LanguageTextsTest::chinesePanelOfEveryKind() {
    QFETCH(int, kind);
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind);
    test::ConnectedWindow rig(esc);
    // Switched before the ESC is read, so the panel for its kind is filled with the language
    // already Chinese.
    rig.dialog->RunCommand(ids::kCmdChinese);
    QVERIFY(rig.ConnectEsc());

    QSet<QString> latinChinese = {"", "Cells", "Pole", "M_KV", "Gear", "Pinion"};
    const QString ini = rig.folder.Path() + "/language.ini";
    // A value may hold a whole list, its items parted by bars: "5.0V|6.0V" permits both "5.0V" and
    // "6.0V". Without the split, neither item would be found in the set.
    for (const char* name : {"chinese", "air_field_C", "muti_field_C"}) {
        for (const QString& value : Section(ini, name))
            for (const QString& item : value.split('|'))
                if (AsciiOnly(item)) latinChinese.insert(item);
    }
    // Collects all offenders before failing, so one run names each widget and its text.
    QStringList english;
    for (QWidget* w : rig.dialog->Client()->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the client area did, so the check does not depend
        // on the window being on screen.
        if (!w->isVisibleTo(rig.dialog->Client())) continue;
        QStringList texts;
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        // Every item is checked, not just the selected one, since the others appear once the list
        // is opened.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        for (const QString& text : texts)
            if (AsciiOnly(text) && !latinChinese.contains(text)) english << w->objectName() + ": " + text;
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join("\n")));
}

void LanguageTextsTest::exitAndTipsFromTheLanguageFile_data() {
    QTest::addColumn<bool>("chinese");
    QTest::newRow("english") << false;
    QTest::newRow("chinese") << true;
}

void LanguageTextsTest::exitAndTipsFromTheLanguageFile() {
    QFETCH(bool, chinese);
    test::ConnectedWindow rig;
    rig.dialog->RunCommand(chinese ? ids::kCmdChinese : ids::kCmdEnglish);
    const QMap<QString, QString> texts = Section(rig.folder.Path() + "/language.ini", chinese ? "chinese" : "english");
    // Guards the comparison below: a missing file or section would otherwise leave only the "(&X)"
    // to compare with.
    QVERIFY(!texts.value("exit").isEmpty());
    // With its access key: marked in a Latin caption, added after a Chinese one.
    QCOMPARE(rig.dialog->View().MenuAction(ids::kCmdExit)->text(),
             chinese ? texts.value("exit") + "(&X)" : QString("E&xit"));
    const struct { int command; const char* key; } tips[] = {
        {ids::kCmdEnglish, "tipEnglish"}, {ids::kCmdChinese, "tipChinese"}, {ids::kCmdExportData, "tipExport"},
        {ids::kCmdImportData, "tipImport"}, {ids::kCmdRestore, "tipRestore"}, {ids::kCmdExit, "tipExit"}};
    for (const auto& tip : tips) {
        QAction* action = nullptr;
        // Actions are matched by the command id in their data, so neither their order nor their
        // caption matters. One without data reads as 0.
        for (QAction* a : rig.dialog->Toolbar()->actions())
            if (a->data().toInt() == tip.command) action = a;
        QVERIFY(action);
        // A missing key would make the expected tip empty, so it has to fail here under its own
        // check.
        QVERIFY(!texts.value(tip.key).isEmpty());
        QCOMPARE(action->toolTip(), texts.value(tip.key));
    }
}

// A language file from before the Exit entry and the tips had texts.
void LanguageTextsTest::olderLanguageFileKeepsBuiltInTexts() {
    test::WorkFolder folder;
    QFile file(folder.Path() + "/language.ini");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are the UTF-8 form of the File caption checked at the end. The file selects
    // Chinese but has neither an exit entry nor tips, and it must be complete before the rig is
    // built.
    file.write("[set]\nlang_sel=1\n[chinese]\nfile=\xE6\x96\x87\xE4\xBB\xB6\n");
    file.close();
    test::DialogRig rig;
    QCOMPARE(rig.dialog->View().MenuAction(ids::kCmdExit)->text(), QString("E&xit"));
    for (QAction* action : rig.dialog->Toolbar()->actions())
        QCOMPARE(action->toolTip(), app::ToolTipText(action->data().toInt()));
    // Shows that the file was read and Chinese is in use. Without this, the English texts above
    // would also pass if the file had been ignored.
    QCOMPARE(rig.dialog->View().TopMenu(0)->title(), QString::fromUtf8("文件(&F)"));
}

void LanguageTextsTest::qtTranslationFollowsTheLanguage() {
    test::ConnectedWindow rig;
    QCOMPARE(Yes(), QString("&Yes"));
    rig.dialog->RunCommand(ids::kCmdChinese);
    // Fails with the folder searched, since an absent Qt translation file would look the same as a
    // language switch that did nothing.
    QVERIFY2(Yes() != QString("&Yes"), qPrintable("no Chinese Qt texts in " + app::QtTranslationsFolder()));
    QVERIFY(Yes().contains(QString::fromUtf8("是")));
    rig.dialog->RunCommand(ids::kCmdEnglish);
    QCOMPARE(Yes(), QString("&Yes"));
    // The second round catches a translation that loads only once, or one that stays installed
    // after the return to English.
    rig.dialog->RunCommand(ids::kCmdChinese);  // and again: switching back and forth
    QVERIFY(Yes() != QString("&Yes"));
    rig.dialog->RunCommand(ids::kCmdEnglish);
    QCOMPARE(Yes(), QString("&Yes"));
}

QTEST_MAIN(LanguageTextsTest)
#include "language_texts_test.moc"
