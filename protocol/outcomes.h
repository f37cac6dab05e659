// What the engine reports back about the commands it was given, so that the
// window and the command line learn results instead of guessing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

// The immediate answer of a command that starts an exchange.
enum class CommandResult {
    Started,          // the first frame is out; the engine carries the exchange on
    NotConnected,     // "linkNoEstablished" was shown
    NoParamSet,       // the panel shows no whole parameter set; nothing was sent
    NoDefaults,       // the ESC's kind has no default block; nothing was sent
    ImageUnreadable,  // the image is missing, not a regular file or unreadable
    ImageTooLarge,    // more than the 16-bit length can carry
    ImageEmpty,
    BackupDeclined,   // no backup was possible and the user said No
    NothingToStop,    // no firmware update was under way; nothing was sent
    NotNow,           // refused for the session's state (Session::LastRefusal); nothing was sent
    BackupRefused,    // a backup unreadable or of another ESC kind; nothing was sent
    HistoryRefused,   // the set as read could not be kept and the user said No; nothing was sent
    NothingToUndo,    // no write to this ESC since it was connected; nothing was sent
    ValueRefused,     // a value the ESC cannot take (a speed above the maximum); nothing was sent
    Unproven,         // the ESC cannot be proven to be the one kept settings came from; nothing was sent
    AlreadyHeld,      // the ESC already holds the kept settings; nothing was sent
    DocumentRefused,  // a parameter document this ESC cannot take (the reason shown); nothing was sent
    Asked,            // the user is asked first; the answer decides, and events tell what it did
};

// How the last firmware update ended.
enum class UpdateOutcome {
    None,      // no update started in this run
    Running,   // the image is on its way
    Done,      // every block and the close acknowledged
    EscSilent, // the ESC stopped answering; the update was given up
    LinkLost,  // the link box was removed during the update
    CutShort,  // another command took the engine over
    Abandoned, // stopped on request; the ESC was sent the abandon frame
};

// A parameter write and the read-back that followed it.
struct WriteCheck {
    int serial = 0;                        // 0 until the first read-back after a write
    std::vector<std::uint8_t> sent;        // the parameter bytes (lead and trailer dropped)
    std::vector<std::uint8_t> readBack;    // the accepted reply that followed
    bool restore = false;                  // the write put back the settings saved before an update

    // Reply bytes that differ from the bytes sent (or are missing).
    std::vector<int> Differing() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < sent.size(); ++i)
            if (i >= readBack.size() || readBack[i] != sent[i]) out.push_back(static_cast<int>(i));
        return out;
    }
};

// text with its first "%1" replaced by value; without one, value is put
// after it, as the texts that end in a colon or a path expect.
inline std::string WithNumber(std::string text, const std::string& value) {
    const std::size_t at = text.find("%1");
    if (at == std::string::npos) return text.empty() ? value : text + " " + value;
    return text.replace(at, 2, value);
}

}  // namespace quorvex
