// One program per link box: an advisory lock on the box, held as long as the
// box is open (box_lock_<platform>.cpp).  On Linux it is a flock on a
// descriptor of the box's own node, an open-file lock that goes with that
// descriptor only; on Windows a named mutex per box path.  The holder leaves
// its program name and process id in a small file of the runtime folder, so
// that the next program can say who holds the box.
#pragma once

#include <memory>
#include <string>

namespace quorvex {

class BoxLock {
public:
    BoxLock();
    ~BoxLock();  // releases the lock when held
    BoxLock(const BoxLock&) = delete;
    BoxLock& operator=(const BoxLock&) = delete;

    // Takes the lock of the box at path.  False when another program holds
    // it, with busy saying who ("in use by quorvex-cli (PID 4242)").  A box
    // that cannot be locked for any other reason is taken without a lock
    // (opening it will tell what is wrong).
    bool Acquire(const std::string& path, std::string& busy);
    bool Held() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The folder of the holder files.  On Linux: $XDG_RUNTIME_DIR when it is an
// absolute path to a folder of this user's with rights 0700 and nothing
// more, else the folder quorvex-UID of the user's own in the temporary
// folder ($TMPDIR, else /tmp); "" when neither is fit.
std::string BoxLockFolder();
// The holder file's name for the box at path, and its path within folder.
std::string BoxHolderName(const std::string& path);
std::string BoxHolderFile(const std::string& folder, const std::string& path);
// "in use by NAME (PID n)" from a holder file's text "n NAME"; "in use by
// another program" when it says nothing usable.
std::string BusyText(const std::string& holderText);

}  // namespace quorvex
