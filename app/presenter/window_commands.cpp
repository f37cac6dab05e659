/*
 * Turns a control or menu id into a command and carries it out. WindowCommandOf looks the id up in
 * one table; RunSessionCommand then calls the session, or the presenter where the panel's contents
 * are needed. CommandOffered answers from a separate mapping, CommandOfControl, so an id that must
 * both run and grey needs an entry in each. ConfirmClose puts up to two questions before the
 * window may go.
 */
#include "app/presenter/window_commands.h"

#include "app/presenter/window_presenter.h"
#include "panel/control_ids.h"
#include "protocol/session.h"

namespace quorvex {
namespace {

struct Binding {
    int id;
    WindowCommand command;
};

// Every command and button reaches its handler through this table.
constexpr Binding kBindings[] = {
    {ids::kReadButton, WindowCommand::ReadSetting},
    {ids::kSendButton, WindowCommand::SendSetting},
    {ids::kUpdateButton, WindowCommand::EscUpdate},
    {ids::kCmdRestore, WindowCommand::RestoreDefaults},
    {ids::kCmdExportData, WindowCommand::ExportData},
    {ids::kCmdImportData, WindowCommand::ImportData},
    {ids::kCmdEnglish, WindowCommand::English},
    {ids::kCmdChinese, WindowCommand::Chinese},
    {ids::kCmdHelp, WindowCommand::Help},
    {ids::kCmdAbout, WindowCommand::About},
    {ids::kCmdExit, WindowCommand::Exit},
};

constexpr const char* kStopUpdateFallback =
    "A firmware update is under way. Stopping it leaves the ESC with only its "
    "loader until it is updated again. Stop the update and close?";

void ChooseLanguage(std::uint8_t lang, Session& session, const WindowPresenter& presenter, const AskNowFn& ask) {
    // The lists keep their positions across the refill; the user is asked
    // only when the new texts cannot show an unsent value.
    const std::string losses = presenter.LanguageQuestion(lang);
    // A No returns before the session hears of the switch, so the language, the lists and the
    // unsent values stay as they are.
    if (!losses.empty() && !ask(Question::LanguageLosesValues, losses)) return;
    session.ChooseLanguage(lang);
}

}  // namespace

std::optional<WindowCommand> WindowCommandOf(int id) {
    for (const Binding& binding : kBindings)
        if (binding.id == id) return binding.command;
    return std::nullopt;
}

bool CommandOffered(SessionMode mode, int id) {
    const std::optional<UserCommand> command = CommandOfControl(id);
    // An id without a UserCommand, such as kCmdHelp, yields true here before the optional is
    // dereferenced.
    return !command || mode == SessionMode::NoEsc || CommandAllowed(mode, *command);
}

bool RunSessionCommand(WindowCommand command, Session& session, WindowPresenter& presenter, const AskNowFn& ask) {
    switch (command) {
    case WindowCommand::ReadSetting: session.ReadSetting(); return true;
    case WindowCommand::SendSetting: presenter.SendSetting(); return true;
    case WindowCommand::EscUpdate: session.EscUpdate(); return true;
    case WindowCommand::RestoreDefaults: session.RestoreDefaults(); return true;
    case WindowCommand::ExportData: presenter.ExportData(); return true;
    case WindowCommand::ImportData: session.ImportData(); return true;
    case WindowCommand::English: ChooseLanguage(0, session, presenter, ask); return true;
    case WindowCommand::Chinese: ChooseLanguage(1, session, presenter, ask); return true;
    case WindowCommand::Help:
    case WindowCommand::About:
    case WindowCommand::Exit: return false;
    }
    // Reached only by a value outside the enumeration, since each named command returns inside the
    // switch.
    return false;
}

bool ConfirmClose(Session& session, const WindowPresenter& presenter, const AskNowFn& ask) {
    const std::string unsent = presenter.CloseQuestion();
    // Asked before the update question, so a No here leaves a running update untouched.
    if (!unsent.empty() && !ask(Question::CloseWithUnsent, unsent)) return false;
    if (session.UpdateUnderWay()) {
        std::string text = session.LanguageText("stopUpdateAsk");
        if (text.empty()) text = kStopUpdateFallback;
        if (!ask(Question::StopUpdate, text)) return false;
        // Comes after the last Yes: a refused close must not have stopped the update already.
        session.AbandonUpdate();
    }
    return true;
}

}  // namespace quorvex
