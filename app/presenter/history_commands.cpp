/*
 * Ties the settings history to the session and carries out undo and write-back for the window. The
 * constructor lends the session the store, and the session does the writing itself. WriteBack adds
 * the question in front, and the two captions get their access keys here.
 */
#include "app/presenter/history_commands.h"

#include "app/presenter/history_texts.h"
#include "app/presenter/menu_mnemonics.h"
#include "files/update_backup.h"
#include "i18n/default_texts.h"
#include "protocol/session.h"

namespace quorvex {
namespace {

constexpr DefaultText kDefaults[] = {
    {"menuUndo", "Undo Last Write"},
    {"menuHistory", "Write History..."},
};

}  // namespace

HistoryCommands::HistoryCommands(Session& session, const std::string& folder, Prompts* prompts,
                                 const std::string& backupFolder)
    : session_(session), prompts_(prompts),
      store_(folder, kHistoryLimit, backupFolder.empty() ? BackupFolder() : backupFolder) {
    session_.SetHistory(&store_);
}

// The store is a member and is destroyed after this body, so the session has to let go of its
// pointer first.
HistoryCommands::~HistoryCommands() { session_.SetHistory(nullptr); }

bool HistoryCommands::UndoEnabled(bool writesAllowed) const { return writesAllowed && session_.UndoAvailable(); }

void HistoryCommands::Undo() { session_.Undo(); }

bool HistoryCommands::WriteBack(const HistoryItem& item) {
    // An entry that names no bytes of its own to write goes back as the reply it kept.
    const std::vector<std::uint8_t>& written = item.writes.empty() ? item.reply : item.writes;
    // The question is skipped when the bytes equal the last reply read, as there would be no
    // change to name.
    if (prompts_ != nullptr && written != session_.LastParamReply()) {
        const std::string question =
            WriteBackQuestion(session_.Texts(), item, session_.LastParamReply(), session_.GearingMax());
        if (!prompts_->AskYesNo(Question::WriteBackHistory, question)) return false;
    }
    // Any result other than Started counts as no write, just like a No to the question.
    return session_.RestoreHistoryEntry(item.path) == CommandResult::Started;
}

// Access keys apart from Restore Default Data's R.
std::string HistoryCommands::UndoCaption() const {
    return WithMnemonic(OrDefault(session_.LanguageText("menuUndo"), "menuUndo", kDefaults), 'U');
}

std::string HistoryCommands::ListCaption() const {
    return WithMnemonic(OrDefault(session_.LanguageText("menuHistory"), "menuHistory", kDefaults), 'H');
}

}  // namespace quorvex
