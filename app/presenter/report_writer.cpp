/*
 * Gathers facts about the program, the system, the link and the session into one text report and
 * saves it where the user chooses. From construction to destruction it holds the session's trace
 * callback, which adds the traced bytes to ring_ with the clock's time. Save asks for the path,
 * SaveTo composes and writes the report, and a box then tells the result. The session, the HID
 * library and the clock are used by reference and must outlive the writer.
 */
#include "app/presenter/report_writer.h"

#include <ctime>

#include "app/presenter/menu_mnemonics.h"
#include "app/presenter/outcome_reporter.h"
#include "base/atomic_file.h"
#include "base/frames.h"
#include "base/local_time.h"
#include "base/system_identity.h"
#include "files/settings_history.h"
#include "files/update_backup.h"
#include "i18n/default_texts.h"
#include "link/clock.h"
#include "link/hid_library.h"
#include "link/link.h"
#include "protocol/session.h"
#include "protocol/support_report.h"

namespace quorvex {
namespace {

// English texts for a language file that lacks these keys. FillText puts the path or the error in
// place of %1.
constexpr DefaultText kDefaults[] = {
    {"reportMenu", "Save a Report\u2026"},
    {"reportTitle", "Save a Report"},
    {"reportFilter", "Text files (*.txt)"},
    {"reportSaved", "The report was saved to %1. It holds no user or host name; look it over before you send it."},
    {"reportFailed", "The report could not be saved: %1"},
};

// The boxes attached, by path only: opening them would take the box this
// window holds from it.
std::vector<std::string> BoxLines(HidLibrary& hid, const std::string& inUse) {
    std::vector<std::string> lines;
    const std::uint32_t count = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string path;
        // A box whose path cannot be had, for instance one unplugged after the count was taken,
        // still gets its line, so the number of lines matches the count.
        if (hid.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, path) != kHidSuccess)
            path = "(path unreadable)";
        lines.push_back(path + "  link box 10c4:8468" +
                        (!inUse.empty() && path == inUse ? "  in use by this window" : ""));
    }
    return lines;
}

// "quorvex-report-20261231-083000.txt" in local time.
std::string DatedName() {
    std::tm local{};
    // Starts empty, so that a failed time lookup gives plain "quorvex-report.txt". A full stamp
    // such as "-20261231-083000" takes 16 characters and the terminator, well within the 32.
    char stamp[32] = "";
    if (LocalTime(std::time(nullptr), local)) std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    return std::string("quorvex-report") + stamp + ".txt";
}

}  // namespace

ReportWriter::ReportWriter(Session& session, HidLibrary& hid, Clock& clock,
                           std::vector<std::pair<std::string, std::string>> toolkit)
    : session_(session), hid_(hid), clock_(clock), toolkit_(std::move(toolkit)), startMs_(clock.NowMs()) {
    // The callback captures this, so it must not outlive the writer. startMs_ was taken before it
    // is set, which makes that time the zero point for the frames recorded here.
    session_.SetTrace([this](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
        ring_.Add(clock_.NowMs(), outgoing, bytes, count);
    });
}

// Takes the callback back before ring_ goes away; otherwise the session would call into a
// destroyed object.
ReportWriter::~ReportWriter() { session_.SetTrace(nullptr); }

std::string ReportWriter::Text(const char* key) const {
    return OrDefault(session_.LanguageText(key), key, kDefaults);
}

std::string ReportWriter::EntryCaption() const { return WithMnemonic(Text("reportMenu"), 'R'); }

std::string ReportWriter::Compose() const {
    const SystemIdentity who = ThisSystem();
    const EngineState& state = session_.State();
    ReportFacts facts;
    facts.program = std::string("quorvex ") + QUORVEX_VERSION;
    facts.libraries = toolkit_;
    facts.libraries.push_back({"HID library", HidLibraryVersion(hid_)});
    facts.libraries.push_back({"nlohmann/json", JsonLibraryVersion()});
    facts.os = who.os;
    facts.files = {{"Texts", session_.Texts().Path()}, {"History", HistoryFolder()}, {"Backups", BackupFolder()}};
    // Without a ready link an empty path is passed, and no box is then marked as in use.
    facts.boxes = BoxLines(hid_, state.linkReady ? session_.LinkPath() : std::string());
    facts.link = state.linkReady ? session_.LinkPath() + ", version " + session_.LinkVersion() : "no link box in use";
    facts.esc = EscStateText(state);
    // Both conditions are needed, since the settings are decoded from the last reply's bytes. When
    // either fails, facts.settings keeps its initial value and settingsRead says so.
    facts.settingsRead = state.paramsLoaded && !session_.LastParamReply().empty();
    if (facts.settingsRead)
        facts.settings = DecodeParamSet(session_.Texts(), state.kind, session_.LastParamReply(), session_.GearingMax());
    facts.frames = ring_.Lines(startMs_);
    facts.history = ListUserHistory();
    return ComposeSupportReport(facts, who);
}

bool ReportWriter::SaveTo(const std::string& path, std::string& error) const {
    // Composed only now, after the path was chosen, so the report shows the state at saving and
    // not at the opening of the dialog.
    return WriteFileAtomically(path, Compose(), error);
}

FileDialogRequest ReportWriter::SaveRequest(const std::string& folder) const {
    FileDialogRequest request;
    request.save = true;
    request.title = Text("reportTitle");
    request.filters = {{Text("reportFilter"), "*.txt"}};
    request.defaultExtension = "txt";
    request.initialName = DatedName();
    request.initialFolder = folder;
    return request;
}

void ReportWriter::Save(Prompts& prompts, const std::string& folder) const {
    const std::optional<std::string> path = prompts.ChooseSaveFile(SaveRequest(folder));
    // An empty path counts as a cancel: nothing is written and nothing is said.
    if (!path || path->empty()) return;
    std::string error;
    if (SaveTo(*path, error)) {
        prompts.Tell(FillText(Text("reportSaved"), {*path}), MessageIcon::None);
    } else {
        prompts.Tell(FillText(Text("reportFailed"), {error}), MessageIcon::Exclamation);
    }
}

}  // namespace quorvex
