// The named sets' questions in the Qt window are the window's own Yes/No
// questions: No is the default, and a question left to its default keeps
// the set as it was.
#include <QTemporaryDir>
#include <QTest>

#include "app/named_sets_menu.h"
#include "app/qt_dialog_host.h"
#include "files/named_sets.h"
#include "panel/control_ids.h"
#include "support/gui_rig.h"

using namespace quorvex;

class SetQuestionsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    }
    void cleanup() {
        std::string error;
        for (const NamedSetEntry& s : ListNamedSets(NamedSetsFolder())) DeleteNamedSet(NamedSetsFolder(), s.name, error);
    }
    void deleteAndReplaceAskWithNoTheDefault();

private:
    QTemporaryDir data_;
};

void SetQuestionsTest::deleteAndReplaceAskWithNoTheDefault() {
    test::ConnectedWindow rig;
    QVERIFY(rig.ConnectEsc());
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    app::QtDialogHost& host = rig.dialog->Host();
    rig.dialog->View().ListSelect(ids::kBrakeList, 1);
    sets.SetNextAnswer(QString("race"));
    sets.SaveSet();
    host.SetAnswerAll(true);  // each question left to its default

    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    sets.SetNextAnswer(QString("race"));  // the name only: the question is the window's
    sets.SaveSet();
    QVERIFY(!host.Messages().empty());
    QCOMPARE(QString::fromStdString(host.Messages().back().text),
             QString("A set named 'race' exists already. Replace it?"));
    StoredSet stored;
    std::string error;
    QVERIFY(ReadNamedSet(NamedSetsFolder(), "race", stored, error));
    QCOMPARE(int(stored.reply[3]), 1);

    sets.SetNextAnswer(QString("race"));  // the entry only
    sets.DeleteSet();
    QCOMPARE(QString::fromStdString(host.Messages().back().text), QString("Delete set 'race'?"));
    QCOMPARE(int(ListNamedSets(NamedSetsFolder()).size()), 1);
    host.SetNextAnswer(true);
    sets.SetNextAnswer(QString("race"));
    sets.DeleteSet();
    QVERIFY(ListNamedSets(NamedSetsFolder()).empty());
}

QTEST_MAIN(SetQuestionsTest)
#include "set_questions_test.moc"
