// The window's way back: Undo of the last write and the write-back of an
// entry of the history list.  It lends the session the store the sets are
// kept in before each write, for as long as it lives.
#pragma once

#include <string>

#include "app/presenter/prompts.h"
#include "files/settings_history.h"

namespace quorvex {

class Session;

class HistoryCommands {
public:
    // Hands session the store in folder, listed with the update backups of
    // backupFolder ("": the user's, BackupFolder()); prompts (may be null: no
    // question) asks before a write-back.  session and prompts outlive it.
    HistoryCommands(Session& session, const std::string& folder, Prompts* prompts,
                    const std::string& backupFolder = "");
    ~HistoryCommands();
    HistoryCommands(const HistoryCommands&) = delete;
    HistoryCommands& operator=(const HistoryCommands&) = delete;

    // Undo is offered while writes are allowed and the ESC that was changed
    // stays connected.
    bool UndoEnabled(bool writesAllowed) const;
    void Undo();
    // Asks whether to write item back, naming what it changes on the ESC (No
    // the default), and on a yes has the session write it; true when the
    // write started.  A set the ESC holds already goes on to the session
    // unasked, which says so and sends nothing.
    bool WriteBack(const HistoryItem& item);

    // The entries' captions with their access keys.
    std::string UndoCaption() const;
    std::string ListCaption() const;

private:
    Session& session_;
    Prompts* prompts_;
    SettingsHistoryStore store_;
};

}  // namespace quorvex
