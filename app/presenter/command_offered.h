// Whether a window offers a command in a session mode: its button or entry
// greys where the table of states refuses it.  Without an ESC a command is
// still offered, so that a click explains itself with the link message.
#pragma once

#include "protocol/command_table.h"

namespace quorvex {

// id: a control or menu id (panel/control_ids.h); one that runs no user
// command of the table is always offered.
bool CommandOffered(SessionMode mode, int id);

}  // namespace quorvex
