/*
 * Runs the commands that keep, write and remove parameter sets stored by name in a folder.
 * Applying and deleting share one picker, which maps the caption the user chose back to the set's
 * name. A cancel or a No ends a command silently, while a failure found here goes through Tell to
 * both the outcome sink and a message box. Saving and deleting report success through the sink
 * alone; an applied set is handed to the session and nothing more is said here.
 */
#include "app/presenter/named_sets_commands.h"

#include <algorithm>
#include <utility>

#include "app/presenter/named_set_texts.h"
#include "app/presenter/outcome_reporter.h"
#include "app/presenter/set_choice_texts.h"
#include "app/presenter/shown_set.h"
#include "files/named_sets.h"
#include "files/param_document.h"
#include "protocol/session.h"

namespace quorvex {
namespace {

// Strips blanks from both ends and keeps those inside, so " my set \n" becomes "my set". Text of
// blanks alone gives "": the first loop moves begin up to end, and the second then has nothing to
// do.
std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && blank(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

NamedSetsCommands::NamedSetsCommands(Session& session, const ControlView& view, Prompts& prompts,
                                     std::string folder, OutcomeSink outcome)
    : session_(session), view_(view), prompts_(prompts), folder_(std::move(folder)), outcome_(std::move(outcome)) {}

std::string NamedSetsCommands::Folder() const { return folder_.empty() ? NamedSetsFolder() : folder_; }

std::string NamedSetsCommands::Text(const char* key) const { return NamedSetText(session_.Texts(), key); }

void NamedSetsCommands::Say(const std::string& text) const {
    // The sink may be empty, and calling an empty std::function would throw.
    if (outcome_) outcome_(text, {});
}

void NamedSetsCommands::Tell(const std::string& text) const {
    // Said before the box opens, because the box returns only once it is answered.
    Say(text);
    prompts_.Tell(text, MessageIcon::Exclamation);
}

void NamedSetsCommands::SaveSet() {
    ParamSet set;
    // The set is taken before the name is asked, so nobody has to name a set that cannot be had.
    if (!ShownParamSet(session_, view_, set)) {
        Tell(Text("setNoParams"));
        return;
    }
    const std::optional<std::string> name = prompts_.AskName(Text("setName"));
    if (!name) return;
    const std::string chosen = Trimmed(*name);
    bool exists = false;
    std::string error;
    const std::string text = ParamDocumentText(set);
    // The first try passes false for replacing, and exists then tells a taken name from other
    // failures. Only a yes leads to the second try with true, which writes the same text; whatever
    // still fails ends in the error below.
    bool saved = SaveNamedSet(Folder(), chosen, text, false, exists, error);
    if (!saved && exists) {
        if (!prompts_.AskYesNo(Question::ReplaceNamedSet, FillText(Text("setExists"), {chosen}))) return;
        saved = SaveNamedSet(Folder(), chosen, text, true, exists, error);
    }
    if (!saved) {
        Tell(error);
        return;
    }
    Say(FillText(Text("setSaved"), {chosen}));
}

std::optional<std::string> NamedSetsCommands::ChooseSet(bool readableOnly) {
    std::vector<std::string> names, choices;
    for (const NamedSetEntry& entry : ListNamedSets(Folder())) {
        // Skipping comes before both pushes: names and choices must stay in step, as the answer is
        // mapped back by position.
        if (readableOnly && !entry.readable) continue;
        names.push_back(entry.name);
        choices.push_back(SetChoiceText(session_.Texts(), entry));
    }
    // Kept before the check for an empty list, so that LastChoices never shows the entries of an
    // earlier command.
    lastChoices_ = choices;
    if (names.empty()) {
        Tell(Text("setNone"));
        return std::nullopt;
    }
    const std::optional<std::string> chosen = prompts_.ChooseOne(Text("setChoose"), choices);
    if (!chosen) return std::nullopt;
    // Picking the third caption gives offset 2 and so names[2]. Of two equal captions the first
    // one wins.
    const auto at = std::find(choices.begin(), choices.end(), *chosen);
    if (at != choices.end()) return names[static_cast<std::size_t>(at - choices.begin())];
    // A script may answer with the bare name.
    if (std::find(names.begin(), names.end(), *chosen) != names.end()) return chosen;
    return std::nullopt;
}

void NamedSetsCommands::ApplySet() {
    const std::optional<std::string> name = ChooseSet(true);
    if (!name) return;
    StoredSet stored;
    std::string error;
    if (!ReadNamedSet(Folder(), *name, stored, error)) {
        Tell(error);
        return;
    }
    const EngineState& state = session_.State();
    // The kinds are compared only while an ESC is connected and its parameters are loaded;
    // otherwise the set goes on to the session unchecked here.
    if (state.escConnected && state.paramsLoaded && stored.kind != state.kind) {
        Tell(FillText(Text("setOtherKind"), {*name, std::to_string(stored.kind), std::to_string(state.kind)}));
        return;
    }
    // Written onto what the ESC holds, by the rule every write of a document
    // follows (the command line's apply too); refusals show themselves.
    session_.SendDocument(stored.document, WriteCommand::ApplySet);
}

void NamedSetsCommands::DeleteSet() {
    const std::optional<std::string> name = ChooseSet(false);
    // A cancelled choice short-circuits, so the question is never asked without a name.
    if (!name || !prompts_.AskYesNo(Question::DeleteNamedSet, FillText(Text("setDeleteAsk"), {*name}))) return;
    std::string error;
    if (!DeleteNamedSet(Folder(), *name, error)) {
        Tell(error);
        return;
    }
    Say(FillText(Text("setDeleted"), {*name}));
}

}  // namespace quorvex
