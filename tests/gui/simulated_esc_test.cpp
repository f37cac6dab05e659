// The whole window against the simulated link box, tick by tick on the
// manual clock: what a user of `quorvex --simulate KIND` sees after
// connecting, during a firmware update and after switching to Chinese.
#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "app/presenter/menu_mnemonics.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "app/spin_buttons.h"
#include "app/status_line.h"
#include "app/presenter/window_presenter.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "app/presenter/outcome_reporter.h"
#include "support/gui_rig.h"
#include "tests/support/firmware_like.h"

using namespace quorvex;

namespace {

const QColor kGreen(0, 255, 0);

// A check made in a helper ends the test function too.
#define CHECK_HELPER(call)                        \
    do {                                          \
        call;                                     \
        if (QTest::currentTestFailed()) return;   \
    } while (false)

// The entries of one section of an INI file read on its own, so the window's
// texts are compared with the file rather than with the program's reader:
// section names ignore case, the first entry of a key wins.
QMap<QString, QString> ReadIniSection(const QString& path, const QString& section) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QMap<QString, QString> entries;
    bool inSection = false;
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith('[')) {
            inSection = line.mid(1, line.indexOf(']') - 1).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || line.startsWith(';') || equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (!entries.contains(key)) entries.insert(key, line.mid(equals + 1));
    }
    return entries;
}

QString FileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

QString Text(test::DialogRig& rig, int id) { return QString::fromStdString(rig.dialog->View().Text(id)); }

QStringList ListItems(test::DialogRig& rig, int id) {
    QStringList items;
    app::QtControlView& view = rig.dialog->View();
    for (int i = 0; i < view.ListCount(id); ++i) items << QString::fromStdString(view.ListItem(id, i));
    return items;
}

// Runs the exchange timer as Qt would, each tick after its period on the
// manual clock, until done() holds; the ticks taken, or -1 after maxTicks.
// every() is called after each tick (to record what the window shows).
int TickUntil(test::DialogRig& rig, const std::function<bool()>& done, int maxTicks,
              const std::function<void()>& every = {}) {
    app::QtTimerService& timers = rig.dialog->Timers();
    for (int tick = 1; tick <= maxTicks; ++tick) {
        if (!timers.IsRunning(TIMER_EXCHANGE)) return -1;  // nothing would ever tick again
        rig.clock.Advance(timers.Period(TIMER_EXCHANGE));
        rig.dialog->GetSession().OnTimer(TIMER_EXCHANGE);
        if (every) every();
        if (done()) return tick;
    }
    return -1;
}

bool PollingWithParams(test::DialogRig& rig) {
    const EngineState& s = rig.dialog->GetSession().State();
    return s.linkReady && s.escConnected && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling;
}

// A parameter list with the items key that fills it (kinds 2 and 3) and the
// position that the kind's default block selects.
struct DefaultRow {
    int list;
    const char* itemsKey;
    const char* turboItemsKey;  // nullptr: the same key for kind 3
    int kind2, kind3;
};
const DefaultRow kCarDefaults[] = {
    {ids::kMotorTimingList, "motortimingitems", "motortimingitemsTurbo", 3, 6},
    {ids::kStartAccList, "startAccitems", "startAccitemsTurbo", 2, 2},
    {ids::kRunModeList, "runmodeitems", nullptr, 1, 1},
    {ids::kBrakeList, "brakeitems", nullptr, 4, 4},
    {ids::kDragBrakeList, "dragbrakeitems", nullptr, 0, 0},
    {ids::kCutoffList, "lowVolitems", nullptr, 2, 2},
    {ids::kThrottleLimitList, "throttleForitems", nullptr, 4, 4},
    {ids::kThrottlePercentList, "throttleRevitems", nullptr, 1, 1},
    {ids::kMotorDirList, "MotorDirItems", nullptr, 0, 0},
    {ids::kNeutralList, "neutralRanitems", nullptr, 2, 2},
    {ids::kBattTypeList, "battTypeItems", nullptr, 1, 1},
    {ids::kBoostRpmList, "boostStartRpmItems", nullptr, -1, 4},  // -1: not carried by kind 2
    {ids::kTurboTimingList, "turbotimingItems", nullptr, -1, 5},
    {ids::kTurboDelayList, "turboDelayItems", nullptr, -1, 4},
};

// Every parameter list of a car kind holds the section's items and selects its default.
void VerifyCarListsAtDefaults(test::DialogRig& rig, const QMap<QString, QString>& section, int kind) {
    for (const DefaultRow& row : kCarDefaults) {
        const int expected = kind == 3 ? row.kind3 : row.kind2;
        if (expected < 0) continue;
        const char* key = kind == 3 && row.turboItemsKey ? row.turboItemsKey : row.itemsKey;
        const QString where = QString("list %1 (%2)").arg(row.list).arg(key);
        QVERIFY2(section.contains(key), qPrintable(where));
        QCOMPARE(ListItems(rig, row.list), section.value(key).split('|'));
        QVERIFY2(rig.dialog->View().ListSelection(row.list) == expected,
                 qPrintable(where + QString(" selects %1, not %2")
                                        .arg(rig.dialog->View().ListSelection(row.list))
                                        .arg(expected)));
    }
}

// Where each caption key of the language sections is shown.
struct CaptionPlace {
    const char* key;
    int menuTop;   // -1: not a menu caption
    int menuItem;  // -1: the top-level entry
    int control;   // 0: not a control; -1: the window title
};
const CaptionPlace kCaptionPlaces[] = {
    {"file", 0, -1, 0},        {"operation", 1, -1, 0},     {"help", 2, -1, 0},
    {"exportData", 0, 0, 0},   {"importData", 0, 1, 0},     {"english", 0, 2, 0},
    {"chinese", 0, 3, 0},      {"restore", 1, 0, 0},        {"help", 2, 0, 0},
    {"about", 2, 1, 0},
    {"readsetting", -1, -1, ids::kReadButton},       {"sendsetting", -1, -1, ids::kSendButton},
    {"escupdate", -1, -1, ids::kUpdateButton},       {"procarupdate", -1, -1, ids::kLinkUpdateButton},
    {"linkstatus", -1, -1, ids::kStatusGroup},       {"usbstatus", -1, -1, ids::kUsbLampLabel},
    {"escstatus", -1, -1, ids::kEscLampLabel},       {"softwarever", -1, -1, ids::kVersionGroup},
    {"escver", -1, -1, ids::kEscVersionLabel},       {"prousbver", -1, -1, ids::kLinkVersionLabel},
    {"controlCmd", -1, -1, ids::kCommandGroup},      {"advancedPara", -1, -1, ids::kAdvancedGroup},
    {"ProName", -1, -1, -1},
    // The parameter labels of a car kind come from the language section too.
    {"lowVolLab", -1, -1, ids::kCutoffLabel},        {"brakelab", -1, -1, ids::kBrakeLabel},
    {"runmodeLab", -1, -1, ids::kRunModeLabel},      {"dragbrakeLab", -1, -1, ids::kDragBrakeLabel},
    {"motortimingLab", -1, -1, ids::kMotorTimingLabel},
    {"throttleForLab", -1, -1, ids::kThrottleLimitLabel},
    {"throttleRevLab", -1, -1, ids::kThrottlePercentLabel},
    {"startAccLab", -1, -1, ids::kStartAccLabel},    {"neutralRanLab", -1, -1, ids::kNeutralLabel},
    {"MotorDirLab", -1, -1, ids::kMotorDirLabel},    {"turbotiming", -1, -1, ids::kTurboTimingLabel},
    {"boostStartRpm", -1, -1, ids::kBoostRpmLabel},  {"turboDelay", -1, -1, ids::kTurboDelayLabel},
    {"battTypeLab", -1, -1, ids::kBattTypeLabel},
};

QString CaptionShown(test::DialogRig& rig, const CaptionPlace& place) {
    if (place.menuTop >= 0) {
        QMenu* menu = rig.dialog->View().TopMenu(place.menuTop);
        if (!menu) return "<no menu>";
        // The caption's text, its access key aside.
        const auto plain = [](const QString& caption) {
            return QString::fromStdString(WithoutMnemonic(caption.toStdString()));
        };
        if (place.menuItem < 0) return plain(menu->title());
        const QList<QAction*> actions = menu->actions();
        return place.menuItem < actions.size() ? plain(actions[place.menuItem]->text()) : "<no entry>";
    }
    if (place.control < 0) return rig.dialog->windowTitle();
    return Text(rig, place.control);
}

// Every caption of the table reads the section's text for its key.
void VerifyCaptions(test::DialogRig& rig, const QMap<QString, QString>& section) {
    for (const CaptionPlace& place : kCaptionPlaces) {
        QVERIFY2(section.contains(place.key), place.key);
        QVERIFY2(!section.value(place.key).isEmpty(), place.key);
        const QString shown = CaptionShown(rig, place);
        QVERIFY2(shown == section.value(place.key),
                 qPrintable(QString("%1 shows \"%2\", not \"%3\"").arg(place.key, shown, section.value(place.key))));
    }
}

// Points XDG_DATA_HOME (the update backups' folder) at a temporary folder
// for its lifetime.
class DataHome {
public:
    DataHome() : previous_(qgetenv("XDG_DATA_HOME")), had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
    }
    ~DataHome() {
        if (had_)
            qputenv("XDG_DATA_HOME", previous_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool had_;
};

}  // namespace

class SimulatedEscTest : public QObject {
    Q_OBJECT
private slots:
    void carShowsBothLampsAndVersions();
    void turboKindShowsTurboLayoutAtDefaults();
    void airKindShowsGearingCalculator();
    void firmwareUpdateShowsProgressAndNewVersion();
    void settingsSurviveAnUpdateThatResetsThem();
    void secondSendWhileSettlingKeepsTheUsersValue();
    void untouchedSendsKeepWhatTheEscHolds();
    void endPointSpinsOfferOnlyStoredValues();
    void chineseTurnsCaptionsAndSurvivesRestart();
};

void SimulatedEscTest::carShowsBothLampsAndVersions() {
    test::ConnectedWindow rig;  // kind 2
    rig.dialog->show();
    QVERIFY(Text(rig, ids::kEscVersionField).isEmpty());
    QVERIFY(Text(rig, ids::kLinkVersionField).isEmpty());
    rig.LinkTick();
    QVERIFY(rig.dialog->Timers().IsRunning(TIMER_EXCHANGE));
    const int ticks = TickUntil(rig, [&] {
        const EngineState& s = rig.dialog->GetSession().State();
        return s.linkReady && s.escConnected && !Text(rig, ids::kEscVersionField).isEmpty() &&
               !Text(rig, ids::kLinkVersionField).isEmpty();
    }, 10);
    QVERIFY2(ticks > 0, "lamps and versions not shown within 10 ticks");
    QCOMPARE(Text(rig, ids::kEscVersionField), QString("V1.05_120309"));  // b2..b6 = 1 5 12 3 9
    QCOMPARE(Text(rig, ids::kLinkVersionField), QString("V2.01_ 5039"));   // the box's D7 reply
    QVERIFY(rig.dialog->View().IsVisible(ids::kEscVersionField));
    QVERIFY(rig.dialog->View().IsVisible(ids::kLinkVersionField));
    const QImage shot = rig.GrabClient();
    QCOMPARE(test::CentreColour(shot, rig.dialog->Lamps().usb), kGreen);
    QCOMPARE(test::CentreColour(shot, rig.dialog->Lamps().esc), kGreen);
    QVERIFY(rig.dialog->Host().Messages().empty());
}

void SimulatedEscTest::turboKindShowsTurboLayoutAtDefaults() {
    sim::EscConfig esc;
    esc.kind = 3;
    test::ConnectedWindow rig(esc);
    app::QtControlView& view = rig.dialog->View();
    const QSize compact = test::LayoutOuterSize(view, PanelRows::Grid);  // laid out before the first show
    rig.dialog->show();
    // Outer sizes, the frame of the shown window counted.
    QCOMPARE(view.WindowRect().Width(), compact.width());
    QCOMPARE(view.WindowRect().Height(), compact.height());
    QVERIFY(!view.IsVisible(ids::kAdvancedGroup));
    rig.LinkTick();
    QVERIFY(TickUntil(rig, [&] { return PollingWithParams(rig); }, 60) > 0);

    const QSize turbo = test::LayoutOuterSize(view, PanelRows::Turbo);
    QVERIFY(turbo.height() > compact.height());
    QCOMPARE(view.WindowRect().Width(), turbo.width());
    QCOMPARE(view.WindowRect().Height(), turbo.height());
    // The status line hangs below the panel.
    QCOMPARE(rig.dialog->frameGeometry().size(), turbo + QSize(0, rig.dialog->GetStatusLine()->StripHeight()));
    for (int id : {ids::kAdvancedGroup, ids::kTurboTimingLabel, ids::kTurboTimingList, ids::kBoostRpmLabel,
                   ids::kBoostRpmList, ids::kTurboDelayLabel, ids::kTurboDelayList, ids::kBattTypeLabel,
                   ids::kBattTypeList}) {
        QVERIFY2(view.IsVisible(id), qPrintable(QString::number(id)));
        QVERIFY2(rig.dialog->View().Widget(id)->isVisible(), qPrintable(QString::number(id)));
    }
    // The command group beside the panel reaches down to the turbo group's bottom.
    QCOMPARE(view.ControlRect(ids::kCommandGroup).bottom, view.ControlRect(ids::kAdvancedGroup).bottom);
    const QMap<QString, QString> english = ReadIniSection(rig.folder.Path() + "/language.ini", "english");
    CHECK_HELPER(VerifyCarListsAtDefaults(rig, english, 3));
    QCOMPARE(Text(rig, ids::kStatusField), english.value("okey"));
    QVERIFY(rig.dialog->Host().Messages().empty());
}

void SimulatedEscTest::airKindShowsGearingCalculator() {
    sim::EscConfig esc;
    esc.kind = 1;
    test::ConnectedWindow rig(esc);
    rig.dialog->show();
    app::QtControlView& view = rig.dialog->View();
    QVERIFY(!view.IsVisible(ids::kSpeedField));
    QVERIFY(view.IsVisible(ids::kThrottlePercentList));
    rig.LinkTick();
    QVERIFY(TickUntil(rig, [&] { return PollingWithParams(rig); }, 60) > 0);

    const int calculator[] = {ids::kCellsLabel, ids::kCellsField, ids::kCellsSpin,  ids::kPoleLabel,
                              ids::kPoleField,  ids::kPoleSpin,   ids::kKvLabel,    ids::kKvField,
                              ids::kKvSpin,     ids::kGearLabel,  ids::kGearField,  ids::kGearSpin,
                              ids::kPinionLabel, ids::kPinionField, ids::kPinionSpin, ids::kSpeedField};
    for (int id : calculator) {
        QVERIFY2(view.IsVisible(id), qPrintable(QString::number(id)));
        QVERIFY2(view.Widget(id)->isVisible(), qPrintable(QString::number(id)));
    }
    QVERIFY(!view.IsVisible(ids::kThrottlePercentList));
    QCOMPARE(rig.dialog->Presenter().Gearing().Max(), 4160);
    QCOMPARE(Text(rig, ids::kSpeedField), QString("3328"));  // the default ratio, 80 % of 4160
    QCOMPARE(Text(rig, ids::kCellsField), QString("3"));
    QCOMPARE(Text(rig, ids::kKvField), QString("4000"));
    QCOMPARE(Text(rig, ids::kGearField), QString("150"));
    QCOMPARE(Text(rig, ids::kPinionField), QString("13"));
    QCOMPARE(view.WindowRect().Height(), test::LayoutOuterSize(view, PanelRows::Calculator).height());
    // The lists of an air ESC come from their own section.
    const QMap<QString, QString> air = ReadIniSection(rig.folder.Path() + "/language.ini", "air_field_E");
    QCOMPARE(ListItems(rig, ids::kBrakeList), air.value("brakeitems").split('|'));
    QCOMPARE(view.ListSelection(ids::kBrakeList), 0);
    QCOMPARE(view.ListSelection(ids::kDragBrakeList), 2);  // byte 4
    QCOMPARE(view.ListSelection(ids::kMotorTimingList), 2);  // byte 3
    QVERIFY(rig.dialog->Host().Messages().empty());
}

void SimulatedEscTest::firmwareUpdateShowsProgressAndNewVersion() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    DataHome dataHome;
    test::DialogRig rig;  // kind 2, versionAfterUpdate V1.06_120309
    rig.dialog->show();
    rig.LinkTick();
    QVERIFY(TickUntil(rig, [&] { return PollingWithParams(rig); }, 60) > 0);
    QCOMPARE(Text(rig, ids::kEscVersionField), QString("V1.05_120309"));

    QByteArray image(3000, '\0');
    for (int i = 0; i < image.size(); ++i) image[i] = char((i * 7 + 3) & 0xFF);
    const QString imagePath = folder.Path() + "/firmware.hgm";
    {
        QFile file(imagePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(image), qint64(image.size()));
    }
    app::QtDialogHost& host = rig.dialog->Host();
    host.SetNextFileName(imagePath.toStdString());
    QVERIFY(rig.dialog->RunCommand(ids::kUpdateButton));
    QCOMPARE(int(host.FileRequests().size()), 1);
    QVERIFY(!host.FileRequests()[0].save);
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());

    auto* bar = qobject_cast<QProgressBar*>(rig.dialog->View().Widget(ids::kProgressBar));
    QVERIFY(bar);
    QList<int> allValues;  // every value the bar took, between ticks too
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) { allValues << value; });
    QList<int> barValues;  // the bar as seen after each tick while shown
    QStringList percentages;
    bool statusHiddenWithBar = true;
    const QRegularExpression percent("^(\\d{1,3})%$");
    const int ticks = TickUntil(rig, [&] {
        return PollingWithParams(rig) && Text(rig, ids::kEscVersionField) == "V1.06_120309";
    }, 400, [&] {
        if (!rig.dialog->View().IsVisible(ids::kProgressBar)) return;
        statusHiddenWithBar = statusHiddenWithBar && !rig.dialog->View().IsVisible(ids::kStatusField);
        if (barValues.isEmpty() || barValues.last() != bar->value()) barValues << bar->value();
        const QString shown = Text(rig, ids::kPercentLabel);
        if (!shown.isEmpty() && (percentages.isEmpty() || percentages.last() != shown)) percentages << shown;
    });
    QVERIFY2(ticks > 0, "the update did not end with the new version shown within 400 ticks");

    // The bar moved forward through the blocks, the percentages with it.
    QVERIFY(statusHiddenWithBar);
    QVERIFY2(barValues.size() >= 4, qPrintable(QString("bar values seen: %1").arg(barValues.size())));
    for (int i = 1; i < barValues.size(); ++i) QVERIFY(barValues[i] > barValues[i - 1]);
    // The full bar and "100%" stay up, between ticks, for the pause before the image end.
    QCOMPARE(barValues.last(), bar->maximum());
    QVERIFY(barValues[barValues.size() - 2] < bar->maximum());
    QCOMPARE(percentages.last(), QString("100%"));
    percentages.removeLast();
    QVERIFY(!allValues.isEmpty());
    QCOMPARE(allValues.last(), bar->maximum());  // full at the end
    QVERIFY2(percentages.size() >= 4, qPrintable(percentages.join(' ')));
    QCOMPARE(percentages.first(), QString("0%"));
    int previous = -1;
    for (const QString& shown : percentages) {
        const QRegularExpressionMatch match = percent.match(shown);
        QVERIFY2(match.hasMatch(), qPrintable(shown));
        const int value = match.captured(1).toInt();
        QVERIFY2(value > previous && value < 100, qPrintable(percentages.join(' ')));
        previous = value;
    }

    // The end: bar hidden, status field back, the new firmware's version.
    app::QtControlView& view = rig.dialog->View();
    QVERIFY(!view.IsVisible(ids::kProgressBar));
    QVERIFY(view.IsVisible(ids::kStatusField));
    QVERIFY(Text(rig, ids::kPercentLabel).isEmpty());
    QCOMPARE(Text(rig, ids::kEscVersionField), QString("V1.06_120309"));
    QVERIFY(rig.box.EscState().updated);
    QCOMPARE(int(rig.box.EscState().image.size()), image.size());
    QVERIFY(host.Messages().empty());
    // The ESC's settings were backed up into the per-user folder before the
    // first byte, and the window says where once the new firmware is read.
    const QString backup = QString::fromStdString(rig.dialog->GetSession().LastBackupPath());
    QVERIFY2(backup.startsWith(dataHome.Path() + "/") && backup.endsWith(".json"), qPrintable(backup));
    QVERIFY(QFile(backup).size() > 0);
    const QString line = rig.dialog->GetStatusLine()->Text();
    QVERIFY2(line.endsWith(backup), qPrintable(line));
    QCOMPARE(Text(rig, ids::kStatusField), test::BriefWord(rig, "okey"));  // the path never fits the field
}

// A new firmware that starts from the kind's defaults: the window asks
// whether to write back the settings saved before the update, and does.
void SimulatedEscTest::settingsSurviveAnUpdateThatResetsThem() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    DataHome dataHome;
    sim::EscConfig esc;
    esc.updateResetsParams = true;
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    view.ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 1 &&
                                        PollingWithParams(rig); }, 100) > 0);
    QCOMPARE(int(rig.box.EscState().params[3]), 2);

    const QString imagePath = folder.Path() + "/firmware.hgm";
    {
        QFile file(imagePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray::fromStdString(test::FirmwareLikeImage(1500))) == 1500);
    }
    app::QtDialogHost& host = rig.dialog->Host();
    host.SetNextFileName(imagePath.toStdString());
    host.SetNextAnswer(true);  // Yes to the write-back
    QVERIFY(rig.dialog->RunCommand(ids::kUpdateButton));
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 2 &&
                                        PollingWithParams(rig); }, 400) > 0);
    const std::string backup = rig.dialog->GetSession().LastBackupPath();
    QCOMPARE(int(host.Messages().size()), 1);  // the question, naming the backup
    QVERIFY(host.Messages()[0].text.find(backup) != std::string::npos);
    QCOMPARE(int(rig.box.EscState().params[3]), 2);
    QCOMPARE(view.ListSelection(ids::kBrakeList), 2);
    const QString restored = QString::fromStdString(rig.dialog->GetSession().LanguageText("restoreDone"));
    QCOMPARE(rig.dialog->GetStatusLine()->Text(), restored);
    QCOMPARE(Text(rig, ids::kStatusField), test::StatusFieldFor(rig, restored, QString()));
}

// The second click comes while the first write settles and the lists are
// empty: it must not send the kind's defaults in place of the user's values.
void SimulatedEscTest::secondSendWhileSettlingKeepsTheUsersValue() {
    test::ConnectedWindow rig;  // kind 2, brake force 4 by default
    QVERIFY(rig.Open());
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    rig.ExchangeTicks(3);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    const QString busy = QString::fromStdString(rig.dialog->GetSession().LanguageText("busyReadBack"));
    QCOMPARE(rig.dialog->GetStatusLine()->Text(), busy);
    // Too long for the field, which shows nothing cut.
    QVERIFY(!test::StatusFieldHolds(rig, busy));
    QCOMPARE(Text(rig, ids::kStatusField), QString());
    QVERIFY(rig.dialog->View().Widget(ids::kStatusField)->toolTip().isEmpty());
    QVERIFY(TickUntil(rig, [&] { return PollingWithParams(rig) &&
                                        rig.dialog->GetSession().LastWriteCheck().serial == 1; }, 100) > 0);
    QCOMPARE(int(rig.box.EscState().paramWrites.size()), 1);
    QCOMPARE(int(rig.box.EscState().params[3]), 2);
    QCOMPARE(rig.dialog->View().ListSelection(ids::kBrakeList), 2);
}

// Send Setting pressed again and again with nothing changed: the speed does
// not walk down and the drag brake byte 0 does not become 1; a typed speed
// the ratio cannot hold shows as stored once read back.
void SimulatedEscTest::untouchedSendsKeepWhatTheEscHolds() {
    sim::EscConfig esc;
    esc.kind = ESC_AIR;
    test::ConnectedWindow rig(esc);
    rig.dialog->show();
    QVERIFY(rig.box.LoadEscParams({0, 1, 0, 0, 3, 1, 1, 1, 1, 0x0C, 0x0C}));
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    view.SetText(ids::kSpeedField, "3000");
    for (int send = 1; send <= 4; ++send) {
        QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
        QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == send &&
                                            PollingWithParams(rig); }, 100) > 0);
        QCOMPARE(Text(rig, ids::kSpeedField), QString("2985"));
        QCOMPARE(int(rig.box.EscState().params[3]), 0);
        QCOMPARE(int(rig.box.EscState().params[9]), 7);
        QCOMPARE(int(rig.box.EscState().params[10]), 11);
    }
}

// The end-point fields step only through values their byte stores exactly.
void SimulatedEscTest::endPointSpinsOfferOnlyStoredValues() {
    sim::EscConfig esc;
    esc.kind = ESC_MULTI;
    test::ConnectedWindow rig(esc);
    QVERIFY(rig.Open());
    app::QtControlView& view = rig.dialog->View();
    auto* low = qobject_cast<app::SpinButtons*>(view.Widget(ids::kLowEndSpin));
    auto* high = qobject_cast<app::SpinButtons*>(view.Widget(ids::kHighEndSpin));
    QVERIFY(low && high);
    for (int i = 0; i < 60; ++i) {
        low->UpButton()->click();
        high->UpButton()->click();
    }
    QCOMPARE(Text(rig, ids::kLowEndField), QString("1148"));
    QCOMPARE(Text(rig, ids::kHighEndField), QString("2020"));
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 1 &&
                                        PollingWithParams(rig); }, 100) > 0);
    QCOMPARE(Text(rig, ids::kLowEndField), QString("1148"));
    QCOMPARE(Text(rig, ids::kHighEndField), QString("2020"));
}

void SimulatedEscTest::chineseTurnsCaptionsAndSurvivesRestart() {
    const QString repositoryFile = QString(QUORVEX_SOURCE_DIR) + "/language.ini";
    const QString repositoryDigest = FileDigest(repositoryFile);
    QVERIFY(!repositoryDigest.isEmpty());
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const QString ini = folder.Path() + "/language.ini";
    const QMap<QString, QString> english = ReadIniSection(ini, "english");
    const QMap<QString, QString> chinese = ReadIniSection(ini, "chinese");
    QCOMPARE(ReadIniSection(ini, "set").value("lang_sel"), QString("0"));
    {
        test::DialogRig rig;  // kind 2
        rig.dialog->show();
        rig.LinkTick();
        QVERIFY(TickUntil(rig, [&] { return PollingWithParams(rig); }, 60) > 0);
        CHECK_HELPER(VerifyCaptions(rig, english));
        QAction* chineseEntry = rig.dialog->View().MenuAction(ids::kCmdChinese);
        QAction* englishEntry = rig.dialog->View().MenuAction(ids::kCmdEnglish);
        QVERIFY(englishEntry->isChecked());
        QVERIFY(!chineseEntry->isChecked());
        const QString exitCaption = rig.dialog->View().MenuAction(ids::kCmdExit)->text();

        QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
        CHECK_HELPER(VerifyCaptions(rig, chinese));
        QVERIFY(chineseEntry->isChecked());
        QVERIFY(!englishEntry->isChecked());
        QCOMPARE(exitCaption, QString("E&xit"));
        QCOMPARE(rig.dialog->View().MenuAction(ids::kCmdExit)->text(), chinese.value("exit") + "(&X)");
        QCOMPARE(ReadIniSection(ini, "set").value("lang_sel"), QString("1"));
        // The ESC's values are read again into the Chinese lists.
        QVERIFY(TickUntil(rig, [&] {
            return PollingWithParams(rig) && rig.dialog->View().ListSelection(ids::kBrakeList) >= 0;
        }, 60) > 0);
        CHECK_HELPER(VerifyCarListsAtDefaults(rig, chinese, 2));
        CHECK_HELPER(VerifyCaptions(rig, chinese));
        QVERIFY(rig.dialog->Host().Messages().empty());
        rig.dialog->RunCommand(ids::kCmdExit);
    }
    {
        test::DialogRig restarted;  // a new start in the same folder
        CHECK_HELPER(VerifyCaptions(restarted, chinese));
        QVERIFY(restarted.dialog->View().MenuAction(ids::kCmdChinese)->isChecked());
        QVERIFY(!restarted.dialog->View().MenuAction(ids::kCmdEnglish)->isChecked());
    }
    QCOMPARE(FileDigest(repositoryFile), repositoryDigest);  // only the working copy changed
}

QTEST_MAIN(SimulatedEscTest)
#include "simulated_esc_test.moc"
