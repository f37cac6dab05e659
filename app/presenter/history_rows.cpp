/*
 * Turns history items into the rows and headings of the list. HistoryRows words the cells of each
 * item and asks HistoryRestorable whether the row can be chosen, which also supplies the reason
 * shown as its tip. Headings and rows are built apart, so the order of the cells has to follow the
 * order of the columns. Words come from the session's language, with the English defaults above as
 * a fallback.
 */
#include "app/presenter/history_rows.h"

#include "app/presenter/history_texts.h"
#include "base/frames.h"
#include "files/write_command.h"
#include "i18n/default_texts.h"
#include "protocol/session.h"

namespace quorvex {
namespace {

constexpr DefaultText kDefaults[] = {
    {"historyTitle", "Write History"},
    {"historyColumns", "Time|Write|ESC kind|Kind of entry"},
    {"historyChanges", "Changes"},
    {"historyEntry", "kept before a write"},
    {"historyBackup", "update backup"},
    {"historyRestore", "Write Back"},
    {"historyClose", "Close"},
    {"linkNoEstablished", "The link box or the ESC is not connected."},
    {"historyNote", "a write whose settings could not be kept: nothing to write back"},
    {"historyOtherKind", "of another kind of ESC than the one connected"},
};

std::string TextOf(const Session& session, const char* key) {
    return OrDefault(session.LanguageText(key), key, kDefaults);
}

// Gives at least one part, even for an empty text, and keeps empty parts: "a||b" splits into "a",
// "" and "b".
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == by) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace

HistoryListTexts HistoryListTextsOf(const Session& session) {
    HistoryListTexts texts;
    texts.title = TextOf(session, "historyTitle");
    texts.columns = Split(TextOf(session, "historyColumns"), '|');
    // The first four headings come from one translated text. A translation with too few is padded
    // with empty headings and one with too many is cut, so Changes lands in the fifth column
    // either way.
    texts.columns.resize(kHistoryColumns - 1);
    texts.columns.push_back(TextOf(session, "historyChanges"));
    texts.writeBack = TextOf(session, "historyRestore");
    texts.close = TextOf(session, "historyClose");
    return texts;
}

// The checks run from the connection to the item and the first that fails gives the reason; why is
// left as it was when the item can be taken.
bool HistoryRestorable(const Session& session, const HistoryItem& item, std::string& why) {
    const EngineState& state = session.State();
    // Comes first because the later checks compare the item with the kind and the reply of the
    // connected ESC.
    if (!state.escConnected || !state.paramsLoaded || session.Mode() != SessionMode::Ready) {
        why = TextOf(session, "linkNoEstablished");
        return false;
    }
    if (!item.readable) {
        why = item.problem;
        return false;
    }
    if (!item.beforeKept) {
        why = TextOf(session, "historyNote");
        return false;
    }
    // The kind alone is not enough: the kept reply must also be as long as the one last read, and
    // the kind must have a parameter frame at all.
    if (item.kind != state.kind || item.reply.size() != session.LastParamReply().size() ||
        ParamFrameLengthFor(item.kind) == 0) {
        why = TextOf(session, "historyOtherKind");
        return false;
    }
    return true;
}

std::vector<HistoryRow> HistoryRows(const Session& session, const std::vector<HistoryItem>& items) {
    const std::string entryText = TextOf(session, "historyEntry");
    const std::string backupText = TextOf(session, "historyBackup");
    std::vector<HistoryRow> rows;
    rows.reserve(items.size());
    for (const HistoryItem& item : items) {
        HistoryRow row;
        // In the order Time, Write, ESC kind, Kind of entry, Changes, one cell for each of the
        // kHistoryColumns.
        row.cells = {item.time,
                     item.readable ? WriteCommandLabel(session.Texts(), item.command, item.commandName) : "?",
                     std::to_string(item.kind) + " (" + EscKindName(item.kind) + ")",
                     item.updateBackup ? backupText : entryText,
                     HistoryRowChange(session.Texts(), item, session.GearingMax())};
        std::string why;
        // An item that cannot be taken still gets its row, disabled and with the reason as its
        // tip.
        row.enabled = HistoryRestorable(session, item, why);
        // The name the command line knows it by, and where it lies.
        row.tip = row.enabled ? item.ref + "  " + item.path : why;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quorvex
