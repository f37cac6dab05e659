// The commands of both windows by the id of their button, menu entry or
// toolbar picture: the one dispatch table, the rule that greys them for the
// session's state, and the commands the session and the presenter carry
// out.  What only a window can do (Help, About, Exit) is left to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "protocol/command_table.h"
#include "protocol/host.h"

namespace quorvex {

class Session;
class WindowPresenter;

enum class WindowCommand {
    ReadSetting,
    SendSetting,
    EscUpdate,
    RestoreDefaults,
    ExportData,
    ImportData,
    English,
    Chinese,
    Help,
    About,
    Exit,
};

// The command bound to control or menu id; none for an id the table binds nothing to.
std::optional<WindowCommand> WindowCommandOf(int id);

// Whether the button or entry id is offered in mode.  Without an ESC every
// command is offered, so that a click explains itself with the link message;
// ids the table of states does not govern are always offered.
bool CommandOffered(SessionMode mode, int id);

// A modal Yes/No question of the window, true for Yes.
using AskNowFn = std::function<bool(Question, const std::string&)>;

// Carries out command through session and presenter; false for the
// window's own (Help, About, Exit).  A language switch that would lose
// unsent values asks first.
bool RunSessionCommand(WindowCommand command, Session& session, WindowPresenter& presenter, const AskNowFn& ask);

// Whether the window may close (close box, Esc, Exit): unsent changes go
// only when the user says so; an update under way is stopped only when the
// user insists, and then abandoned with its frame.
bool ConfirmClose(Session& session, const WindowPresenter& presenter, const AskNowFn& ask);

}  // namespace quorvex
