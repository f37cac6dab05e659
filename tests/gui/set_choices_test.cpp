// The Apply Set and Delete Set lists name each set with the kind of ESC it
// is for and when it was saved, in the window's language; the entry chosen
// acts on its own set.
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/named_sets_menu.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "files/named_sets.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Saves the panel of an ESC of kind as set name, last written hoursAgo hours ago.
void SaveSetOfKind(std::uint8_t kind, const QString& name, int hoursAgo) {
    sim::EscConfig esc;
    esc.kind = kind;
    test::DialogRig rig(esc);
    QVERIFY(rig.ConnectEsc());
    rig.dialog->NamedSets().SetNextAnswer(name);
    rig.dialog->NamedSets().SaveSet();
    const std::filesystem::path path = NamedSetPath(NamedSetsFolder(), name.toStdString());
    QVERIFY(std::filesystem::exists(path));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::hours(hoursAgo));
}

QString TimeOf(const std::string& name) {
    for (const NamedSetEntry& e : ListNamedSets(NamedSetsFolder()))
        if (e.name == name) return QString::fromStdString(e.time);
    return "(no such set)";
}

}  // namespace

class SetChoicesTest : public QObject {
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
    void entriesNameKindAndTime_data();
    void entriesNameKindAndTime();

private:
    QTemporaryDir data_;
};

void SetChoicesTest::entriesNameKindAndTime_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("car");     // %1 the time
    QTest::addColumn<QString>("turbo");   // %1 the time
    QTest::addColumn<QString>("broken");
    QTest::newRow("English") << "english" << "club — kind 2 (car), saved %1"
                             << "race — kind 3 (car with turbo), saved %1"
                             << "broken — not a set this tool can read";
    QTest::newRow("Chinese") << "chinese" << "club — 第 2 类（车模），保存于 %1"
                             << "race — 第 3 类（带涡轮的车模），保存于 %1" << "broken — 本工具无法读取此参数组";
}

void SetChoicesTest::entriesNameKindAndTime() {
    QFETCH(QString, language);
    QFETCH(QString, car);
    QFETCH(QString, turbo);
    QFETCH(QString, broken);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    SaveSetOfKind(ESC_CAR, "club", 30);
    SaveSetOfKind(ESC_CAR_TURBO, "race", 2);
    std::ofstream(NamedSetPath(NamedSetsFolder(), "broken")) << "{not json";
    const QString carTime = TimeOf("club"), turboTime = TimeOf("race");
    QVERIFY(!carTime.isEmpty() && carTime != turboTime);

    test::DialogRig rig;
    if (language == "chinese") QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.ConnectEsc());
    app::NamedSetsMenu& sets = rig.dialog->NamedSets();
    rig.dialog->Host().SetAnswerAll(true);

    // Apply: the sets this tool can read, each with its kind and time.
    sets.SetNextAnswer(std::nullopt);
    sets.ApplySet();
    QCOMPARE(sets.LastChoices(), (QStringList{car.arg(carTime), turbo.arg(turboTime)}));

    // Delete: every set; the entry chosen removes its own set only.
    sets.SetNextAnswer(std::nullopt);
    sets.DeleteSet();
    QCOMPARE(sets.LastChoices(), (QStringList{broken, car.arg(carTime), turbo.arg(turboTime)}));
    sets.SetNextAnswer(turbo.arg(turboTime));
    sets.SetNextAnswer(QString());  // yes to the question
    sets.DeleteSet();
    QVERIFY(!std::filesystem::exists(NamedSetPath(NamedSetsFolder(), "race")));
    QVERIFY(std::filesystem::exists(NamedSetPath(NamedSetsFolder(), "club")));

    // Apply by its entry writes that set.
    sets.SetNextAnswer(car.arg(carTime));
    sets.ApplySet();
    QCOMPARE(sets.LastChoices(), QStringList{car.arg(carTime)});
    rig.ExchangeTicks(200);
    QCOMPARE(rig.box.EscState().paramWrites.size(), std::size_t(1));
}

QTEST_MAIN(SetChoicesTest)
#include "set_choices_test.moc"
