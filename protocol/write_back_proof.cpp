/*
 * Decides whether a kept set may go back to the connected ESC by comparing what it answers now
 * with what the history recorded after earlier writes. ProveUndo takes the first non-backup entry
 * of the ESC's kind, and ProveWriteBack the entry at a given path. Both first ask whether the
 * target can be written at all, then whether the ESC holds the set already, and only then look for
 * a proof in ProveEntry or ProveBackup. The list must come newest first, because the first entry
 * of a kind is taken for the newest. Nothing is kept between calls.
 */
#include "protocol/write_back_proof.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "files/param_set.h"

namespace quorvex {
namespace {

using Verdict = WriteBackProof::Verdict;

// Reasons may start with an EntryLine text, so "entry 12 ..." becomes "Entry 12 ...". The entry
// and matching fields stay empty here; callers that know the target fill in entry.
WriteBackProof Refused(Verdict verdict, std::string reason) {
    // A sentence that begins with an entry's name.
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    WriteBackProof proof;
    proof.verdict = verdict;
    proof.reason = std::move(reason);
    return proof;
}

// What an entry says the ESC held after its write: its read-back; for a
// write whose read-back never came, either what it sent or what it found.
std::vector<std::vector<std::uint8_t>> HeldAfter(const HistoryItem& item) {
    // A read-back settles it alone, even when it differs from the bytes that were sent.
    if (item.after) return {*item.after};
    // An empty list means the set is unknown, and Holds is then false for every ESC.
    if (item.updateBackup || !item.beforeKept || !item.recordsAfter) return {};
    // The write may or may not have taken effect, so both sets count: with 02 01 found and 03 01
    // sent, an ESC holding either one matches.
    return {item.sent, item.reply};
}

// Only the bytes are compared, whole set against whole set; ProveEntry compares the firmware
// version itself.
bool Holds(const HistoryItem& item, const ConnectedEsc& esc) {
    const auto held = HeldAfter(item);
    return std::find(held.begin(), held.end(), esc.reply) != held.end();
}

std::string Name(const HistoryItem& item) {
    // A backup's ref needs at least one character, since substr(1) throws on an empty string.
    return (item.updateBackup ? "backup " + item.ref.substr(1) : "entry " + item.ref);
}

// The entries of the ESC's kind whose set after is the ESC's, when their sets
// before differ: then the ESC may be any of theirs.
std::vector<HistoryItem> Indistinct(const std::vector<HistoryItem>& items, const ConnectedEsc& esc,
                                    bool backups) {
    std::vector<HistoryItem> matching;
    // Being a set, it folds equal sets together: entries whose sets before are A, A and B count as
    // two, and all three are then returned.
    std::set<std::vector<std::uint8_t>> befores;
    bool noteSeen = false;
    for (const HistoryItem& item : items) {
        if (!item.readable || item.updateBackup != backups || item.kind != esc.kind || !item.after ||
            *item.after != esc.reply)
            continue;
        matching.push_back(item);
        // Entries whose set before was not kept count together as one unknown set, however many
        // there are.
        if (item.beforeKept) befores.insert(item.reply);
        else noteSeen = true;
    }
    // One kept set plus a note gives 1 + 1 = 2, which is ambiguous. Two notes alone give 0 + 1 =
    // 1, and the list is emptied.
    if (befores.size() + (noteSeen ? 1 : 0) < 2) matching.clear();
    return matching;
}

std::string AmbiguousText(const std::vector<HistoryItem>& matching) {
    std::string text = "The connected ESC holds the set that " + std::to_string(matching.size()) +
                       " kept entries recorded after their writes, with different sets before "
                       "(one set written into several ESCs), so it cannot be told which ESC this "
                       "is:";
    for (const HistoryItem& item : matching) text += "\n  " + EntryLine(item);
    return text;
}

std::string HoldsText(const ConnectedEsc& esc, const HistoryItem& newest,
                      const std::vector<std::vector<std::uint8_t>>& expected) {
    std::string text = "The connected ESC holds " + BytesText(esc.reply);
    if (!esc.version.empty()) text += " (firmware " + esc.version + ")";
    text += ", but " + EntryLine(newest) + " expects ";
    for (std::size_t i = 0; i < expected.size(); ++i)
        text += (i == 0 ? "" : " or ") + BytesText(expected[i]);
    // The expected version is shown only when it differs, which explains a refusal where the bytes
    // agree but the firmware does not.
    if (!newest.version.empty() && newest.version != esc.version)
        text += " (firmware " + newest.version + ")";
    return text + ": it may be another ESC, or its settings changed since.";
}

// The proof for an entry of the history: the ESC holds the set after the
// newest entry of its kind.
WriteBackProof ProveEntry(const std::vector<HistoryItem>& items, const HistoryItem& target,
                          const ConnectedEsc& esc) {
    // The ESC should still be as the newest write left it, so this entry is the one compared, even
    // when the target to write back is an older one.
    const HistoryItem* newest = nullptr;
    for (const HistoryItem& item : items) {
        if (item.updateBackup || item.kind != esc.kind) continue;
        newest = &item;
        break;
    }
    if (newest == nullptr) return Refused(Verdict::Impossible, "No entry of this kind is kept.");
    if (!newest->readable)
        return Refused(Verdict::Unproven, "The newest entry of this kind, " + EntryLine(*newest) +
                                              ", cannot be read (" + newest->problem +
                                              "), so what the ESC held after it is unknown.");
    if (!newest->recordsAfter)
        return Refused(Verdict::Unproven,
                       EntryLine(*newest) + " was kept by an older version of the tool, which "
                       "did not record the set the ESC held after the write, so it cannot be "
                       "proven that the connected ESC is the one it came from.");
    if (!target.recordsAfter)
        return Refused(Verdict::Unproven,
                       EntryLine(target) + " was kept by an older version of the tool, which did "
                       "not record the set the ESC held after the write, so it cannot be proven "
                       "that the connected ESC is the one it came from.");
    const auto expected = HeldAfter(*newest);
    // A version missing on either side counts as a match; only two known, different versions
    // refuse.
    const bool sameFirmware = newest->version.empty() || esc.version.empty() || newest->version == esc.version;
    if (!Holds(*newest, esc) || !sameFirmware) {
        // With nothing expected, HoldsText would break off after "expects", so this case has its
        // own sentence.
        if (expected.empty())
            return Refused(Verdict::Unproven, EntryLine(*newest) + " records no set after its write.");
        return Refused(Verdict::Unproven, HoldsText(esc, *newest, expected));
    }
    WriteBackProof proof;
    // A match with the newest entry is not enough when other entries left the same set behind. The
    // candidates stay in matching for the caller to show.
    proof.matching = Indistinct(items, esc, false);
    if (!proof.matching.empty()) {
        proof.verdict = Verdict::Unproven;
        proof.reason = AmbiguousText(proof.matching);
        return proof;
    }
    proof.verdict = Verdict::Proven;
    return proof;
}

// Unlike ProveEntry, this compares the ESC with the backup's own record and not with the newest
// entry of the kind.
WriteBackProof ProveBackup(const std::vector<HistoryItem>& items, const HistoryItem& backup,
                           const ConnectedEsc& esc) {
    // By way of ProveWriteBack, an equal reply gets here only if the backup names a different set
    // in writes; otherwise AlreadyHeld has answered before.
    if (esc.loaderOnly || esc.reply == backup.reply) {
        WriteBackProof proof;
        proof.verdict = Verdict::Proven;
        return proof;
    }
    if (!backup.recordsAfter)
        return Refused(Verdict::Unproven,
                       EntryLine(backup) + " was saved by an older version of the tool, which "
                       "did not record the set the ESC held after the update, so it cannot be "
                       "proven that the connected ESC is the one it came from.");
    if (!backup.after)
        return Refused(Verdict::Unproven,
                       "The connected ESC holds " + BytesText(esc.reply) + ", but " +
                           EntryLine(backup) + " is of an update that did not complete: only an "
                           "ESC that holds just its loader, or the set saved, may be its ESC.");
    if (*backup.after != esc.reply ||
        (!backup.afterVersion.empty() && !esc.version.empty() && backup.afterVersion != esc.version)) {
        // HoldsText prints the entry's version field, so a copy carries the version after the
        // update, the one that was compared.
        HistoryItem shown = backup;
        shown.version = backup.afterVersion;
        return Refused(Verdict::Unproven, HoldsText(esc, shown, {*backup.after}));
    }
    WriteBackProof proof;
    proof.matching = Indistinct(items, esc, true);
    if (!proof.matching.empty()) {
        proof.verdict = Verdict::Unproven;
        proof.reason = AmbiguousText(proof.matching);
        return proof;
    }
    proof.verdict = Verdict::Proven;
    return proof;
}

// Writing the set an ESC holds already changes nothing, whichever ESC it is.
bool AlreadyHeld(const HistoryItem& target, const ConnectedEsc& esc, WriteBackProof& proof) {
    // When writes is filled, it is the set that would be sent, in place of reply.
    if ((target.writes.empty() ? target.reply : target.writes) != esc.reply) return false;
    proof = {};
    proof.verdict = Verdict::AlreadyHeld;
    proof.entry = target;
    return true;
}

// The proofs leave entry empty; setting it here gives the caller the target for a refusal as well.
WriteBackProof Checked(WriteBackProof proof, const HistoryItem& target) {
    proof.entry = target;
    return proof;
}

// Refusals no override changes: the target itself cannot be written.
bool Unwritable(const HistoryItem& target, const ConnectedEsc& esc, WriteBackProof& proof) {
    // Readability comes first, so the other fields are judged only for an entry that could be
    // read.
    if (!target.readable) {
        proof = Refused(Verdict::Impossible, EntryLine(target) + " cannot be read: " + target.problem);
    } else if (!target.beforeKept) {
        proof = Refused(Verdict::Impossible,
                        EntryLine(target) + " notes a write whose settings could not be kept; "
                        "there is nothing to write back.");
    } else if (target.kind != esc.kind || target.reply.size() != esc.reply.size() ||
               ParamFrameLengthFor(target.kind) == 0) {
        proof = Refused(Verdict::Impossible, EntryLine(target) + " is of ESC kind " +
                                                 std::to_string(target.kind) +
                                                 ", not of the connected ESC's kind " +
                                                 std::to_string(esc.kind) + ".");
    } else {
        // The proof is left untouched here, so the callers' "||" goes on to AlreadyHeld.
        return false;
    }
    proof.entry = target;
    return true;
}

}  // namespace

std::string BytesText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        // Two hex digits and the terminating null take three of the four bytes.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text.empty() ? "no parameters" : text;
}

std::string EntryLine(const HistoryItem& item) {
    const std::string command = WriteCommandEnglishLabel(item.command, item.commandName);
    // The first true case wins, so an unreadable backup is shown as "cannot be read" and not as a
    // backup.
    const std::string what = !item.readable       ? std::string("cannot be read")
                             : item.updateBackup ? std::string("update backup")
                             : item.beforeKept   ? "before " + command
                                                 : "write not kept: " + command;
    return Name(item) + " (" + (item.time.empty() ? std::string("time unknown") : item.time) + ", " +
           what + ")";
}

WriteBackProof ProveUndo(const std::vector<HistoryItem>& items, const ConnectedEsc& esc) {
    // The first entry that passes the filter ends the loop on every path, so undo cannot slide
    // back to an older write.
    for (const HistoryItem& item : items) {
        if (item.updateBackup || item.kind != esc.kind) continue;
        WriteBackProof proof;
        if (!item.readable) {
            proof = Refused(Verdict::Impossible,
                            "The newest entry of this kind, " + EntryLine(item) + ", cannot be read (" +
                                item.problem + "); undo does not pass over it to an older one.");
            proof.entry = item;
            return proof;
        }
        // Whichever check returns true has filled proof, and the second runs only if the first
        // returned false.
        if (Unwritable(item, esc, proof) || AlreadyHeld(item, esc, proof)) return proof;
        // The entry is both target and newest here, so its own set after has to match the ESC.
        return Checked(ProveEntry(items, item, esc), item);
    }
    return Refused(Verdict::Impossible, "Nothing to undo: no write to an ESC of kind " + std::to_string(esc.kind) +
                                            " (" + EscKindName(esc.kind) + ") was kept.");
}

WriteBackProof ProveWriteBack(const std::vector<HistoryItem>& items, const std::string& path,
                              const ConnectedEsc& esc) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const HistoryItem& item) { return item.path == path; });
    if (it == items.end()) return Refused(Verdict::Impossible, "No kept entry is at " + path + ".");
    WriteBackProof proof;
    // An ESC that holds the set already needs no proof of which one it is, so this comes before
    // any refusal that asks for one.
    if (Unwritable(*it, esc, proof) || AlreadyHeld(*it, esc, proof)) return proof;
    return Checked(it->updateBackup ? ProveBackup(items, *it, esc) : ProveEntry(items, *it, esc), *it);
}

}  // namespace quorvex
