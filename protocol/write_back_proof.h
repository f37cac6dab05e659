// Whether kept settings may be written back to the ESC that answers now.
// ESCs carry no serial number, so the only proof that the connected ESC is
// the one a history entry or a backup came from is the set it holds: the
// set recorded after the newest write to an ESC of its kind (for a backup,
// after its update, or an ESC holding only its loader).  Several entries
// whose set after matches, with different sets before (one set written into
// many ESCs), cannot be told apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/settings_history.h"

namespace quorvex {

// The ESC as it answers now.
struct ConnectedEsc {
    std::uint8_t kind = 0;
    std::string version;
    std::vector<std::uint8_t> reply;  // its set as last read; empty for a loader
    bool loaderOnly = false;
};

struct WriteBackProof {
    enum class Verdict {
        Proven,       // the ESC is the one the entry came from, as far as its set tells
        AlreadyHeld,  // the ESC already holds the set to write: nothing to send
        Unproven,     // refused; the user may override (--force, the window's question)
        Impossible,   // refused, no override: unreadable, another kind, nothing kept
    };
    Verdict verdict = Verdict::Impossible;
    std::string reason;                // one or more sentences, for a refusal
    std::vector<HistoryItem> matching; // the entries that cannot be told apart
    HistoryItem entry;                 // the entry whose set before is written
};

// undo: the newest entry of the ESC's kind in items (newest first, backups
// passed over; an unreadable one is never skipped).
WriteBackProof ProveUndo(const std::vector<HistoryItem>& items, const ConnectedEsc& esc);
// The entry (or backup) at path of items.
WriteBackProof ProveWriteBack(const std::vector<HistoryItem>& items, const std::string& path,
                              const ConnectedEsc& esc);

// Parameter bytes as "02 01 00 ...".
std::string BytesText(const std::vector<std::uint8_t>& bytes);
// One line naming an entry: "entry 12 (2026-12-31 03:10:00, before write)".
std::string EntryLine(const HistoryItem& item);

}  // namespace quorvex
