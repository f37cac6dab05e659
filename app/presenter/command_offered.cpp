#include "app/presenter/command_offered.h"

#include "app/presenter/window_presenter.h"

namespace quorvex {

bool CommandOffered(SessionMode mode, int id) {
    const std::optional<UserCommand> command = CommandOfControl(id);
    return !command || mode == SessionMode::NoEsc || CommandAllowed(mode, *command);
}

}  // namespace quorvex
