#include "app/report_action.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include "app/presenter/menu_mnemonics.h"
#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/frames.h"
#include "base/system_identity.h"
#include "link/clock.h"
#include "link/hid_library.h"
#include "link/link.h"
#include "files/settings_history.h"
#include "files/update_backup.h"
#include "protocol/session.h"
#include "protocol/support_report.h"

namespace quorvex::app {
namespace {

// The boxes attached, by path only: opening them would take the box this
// window holds from it.
std::vector<std::string> BoxLines(HidLibrary& hid, const std::string& inUse) {
    std::vector<std::string> lines;
    const std::uint32_t count = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string path;
        if (hid.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, path) != kHidSuccess)
            path = "(path unreadable)";
        lines.push_back(path + "  link box 10c4:8468" + (!inUse.empty() && path == inUse ? "  in use by this window" : ""));
    }
    return lines;
}

}  // namespace

ReportAction::ReportAction(Session& session, HidLibrary& hid, Clock& clock, QMenu& helpMenu, QWidget* window)
    : QObject(window), session_(session), hid_(hid), clock_(clock), window_(window), startMs_(clock.NowMs()) {
    action_ = helpMenu.addAction(EntryText());
    action_->setObjectName("saveReport");
    connect(action_, &QAction::triggered, this, [this] { Save(); });
    session_.SetTrace([this](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
        ring_.Add(clock_.NowMs(), outgoing, bytes, count);
    });
    session_.Subscribe(*this);
}

ReportAction::~ReportAction() {
    session_.Unsubscribe(*this);
    session_.SetTrace(nullptr);
}

QString ReportAction::Text(const char* key, const char* english) const {
    const std::string text = session_.LanguageText(key);
    return QString::fromStdString(text.empty() ? std::string(english) : text);
}

QString ReportAction::EntryText() const {
    return QString::fromStdString(WithMnemonic(Text("reportMenu", "Save a Report\u2026").toStdString(), 'R'));
}

void ReportAction::LanguageChanged(std::uint8_t, const PanelShape&) {
    action_->setText(EntryText());
}

std::string ReportAction::Compose() const {
    const SystemIdentity who = ThisSystem();
    const EngineState& state = session_.State();
    ReportFacts facts;
    facts.program = std::string("quorvex ") + QUORVEX_VERSION;
    facts.libraries = {{"Qt", qVersion()},
                       {"HID library", HidLibraryVersion(hid_)},
                       {"nlohmann/json", JsonLibraryVersion()}};
    facts.os = who.os;
    facts.files = {{"Texts", session_.Texts().Path()}, {"History", HistoryFolder()}, {"Backups", BackupFolder()}};
    facts.boxes = BoxLines(hid_, state.linkReady ? session_.LinkPath() : std::string());
    facts.link = state.linkReady ? session_.LinkPath() + ", version " + session_.LinkVersion() : "no link box in use";
    facts.esc = EscStateText(state);
    facts.settingsRead = state.paramsLoaded && !session_.LastParamReply().empty();
    if (facts.settingsRead)
        facts.settings = DecodeParamSet(session_.Texts(), state.kind, session_.LastParamReply(), session_.GearingMax());
    facts.frames = ring_.Lines(startMs_);
    facts.history = ListUserHistory();
    return ComposeSupportReport(facts, who);
}

bool ReportAction::SaveTo(const QString& path, QString& error) const {
    std::string reason;
    if (WriteFileAtomically(path.toStdString(), Compose(), reason)) return true;
    error = QString::fromStdString(reason);
    return false;
}

void ReportAction::Save() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString name = "quorvex-report-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".txt";
    const QString path = QFileDialog::getSaveFileName(window_, Text("reportTitle", "Save a Report"),
                                                      QDir(folder).filePath(name),
                                                      Text("reportFilter", "Text files (*.txt)"));
    if (path.isEmpty()) return;
    QString error;
    if (SaveTo(path, error)) {
        QMessageBox::information(window_, window_->windowTitle(),
                                 Text("reportSaved", "The report was saved to %1. It holds no user or host "
                                                     "name; look it over before you send it.")
                                     .arg(QDir::toNativeSeparators(path)));
    } else {
        QMessageBox::warning(window_, window_->windowTitle(),
                             Text("reportFailed", "The report could not be saved: %1").arg(error));
    }
}

}  // namespace quorvex::app
