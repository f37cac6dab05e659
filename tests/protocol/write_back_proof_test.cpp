// Which kept set may go into the ESC that answers now: a table of histories
// (newest first) against the set the ESC holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/write_back_proof.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Verdict = WriteBackProof::Verdict;

// A whole reply of a kind 2 ESC in which only byte 3 varies, so two different sets are told apart
// by that single byte.
Bytes Set(std::uint8_t brake) { return {3, 2, 1, brake, 0, 2, 4, 1, 0, 2, 1}; }
// In the table kA and kB are mostly sets from before a write, kS is what the connected ESC usually
// holds and kT what another one holds. Entry and kCases use these constants during start-up, and
// constants in one source file are initialised in the order they are defined, so they must stay
// above the table.
const Bytes kA = Set(1), kB = Set(2), kS = Set(5), kT = Set(6), kX = Set(7);

HistoryItem Entry(const std::string& ref, const Bytes& before, std::optional<Bytes> after) {
    HistoryItem item;
    item.ref = ref;
    item.path = "h/" + ref;
    item.kind = 2;
    item.command = WriteCommand::Write;
    item.version = "V1";
    item.recordsAfter = true;
    item.reply = before;
    // Without a set read back, the bytes sent are kX, which lets a row check whether an
    // unconfirmed write took hold. This must come before the move below, which would leave the
    // vector in after emptied.
    item.sent = after.value_or(kX);
    item.after = std::move(after);
    return item;
}

// The set kept before a firmware update. No set after it means the update did not complete. The
// version is V1 on both sides of the update, so the firmware version does not decide these rows.
HistoryItem Backup(const std::string& ref, const Bytes& before, std::optional<Bytes> after) {
    HistoryItem item = Entry(ref, before, std::move(after));
    item.path = "b/" + ref;
    item.updateBackup = true;
    item.command = WriteCommand::FirmwareUpdate;
    item.completed = item.after.has_value();
    item.afterVersion = "V1";
    item.sent.clear();
    return item;
}

// An entry that kept only the set before the write. Unlike an Entry with no set after, it has no
// sent bytes either, so nothing in it can be compared with what the ESC holds now.
HistoryItem Older(HistoryItem item) {
    item.recordsAfter = false;
    item.after.reset();
    item.sent.clear();
    return item;
}

ConnectedEsc Esc(const Bytes& holds, const std::string& version = "V1") {
    ConnectedEsc esc;
    esc.kind = 2;
    esc.version = version;
    esc.reply = holds;
    return esc;
}

// One history and one connected ESC with the answer expected. In the table, matching is 2 where
// two entries fit the ESC equally well and 0 in the other rows, proven ones included.
struct ProofCase {
    const char* name;
    std::vector<HistoryItem> items;
    ConnectedEsc esc;
    std::string target;   // "" for undo, else the path written back
    Verdict verdict;
    std::string entry;    // the path whose set before is written, "" when none
    std::size_t matching;
    const char* reason;   // in the reason, "" for none
};

class WriteBackProofs : public ::testing::TestWithParam<ProofCase> {};

TEST_P(WriteBackProofs, OnlyTheEscTheSetsTellOfIsWritten) {
    const ProofCase& c = GetParam();
    const WriteBackProof proof = c.target.empty() ? ProveUndo(c.items, c.esc)
                                                  : ProveWriteBack(c.items, c.target, c.esc);
    // Compared as numbers, with the reason printed on failure, since that text tells which rule
    // decided.
    EXPECT_EQ(static_cast<int>(proof.verdict), static_cast<int>(c.verdict)) << proof.reason;
    // Rows that name no entry leave proof.entry unchecked.
    if (!c.entry.empty()) {
        EXPECT_EQ(proof.entry.path, c.entry);
    }
    EXPECT_EQ(proof.matching.size(), c.matching) << proof.reason;
    // An empty expected reason is found at position 0 of any text, so such rows pass whatever the
    // reason says.
    EXPECT_NE(proof.reason.find(c.reason), std::string::npos) << proof.reason;
}

HistoryItem Unreadable(const std::string& ref) {
    HistoryItem item = Entry(ref, {}, std::nullopt);
    item.readable = false;
    item.problem = "cut short";
    return item;
}

// A write made although the set before it could not be kept: what the ESC held afterwards is
// known, but there is nothing to put back.
HistoryItem Note(const std::string& ref, const Bytes& after) {
    HistoryItem item = Entry(ref, {}, after);
    item.beforeKept = false;
    return item;
}

// It holds kT, just like the working ESC that is refused the same unfinished backup, so the
// loaderOnly flag alone turns Unproven into Proven.
ConnectedEsc LoaderOnly() {
    ConnectedEsc esc = Esc(kT);
    esc.loaderOnly = true;
    return esc;
}

// Many rows come in pairs that differ in one fact. Two entries that both left kS are ambiguous if
// they started from kB and kA, but prove the newer one if both started from kA. For an older
// entry, the newest one has to fit the ESC: h/1 went from kA to kB and h/2 from kB to kS, so an
// ESC holding kS may get kA back; had h/2 left kT, it may not.
const ProofCase kCases[] = {
    {"NewestEntryProves", {Entry("1", kA, kS)}, Esc(kS), "", Verdict::Proven, "h/1", 0, ""},
    {"AnotherSetIsAnotherEsc", {Entry("1", kA, kS)}, Esc(kT), "", Verdict::Unproven, "", 0, "expects"},
    {"NewerBackupIsNoUndo",
     {Backup("b1", kX, kS), Entry("1", kA, kS)}, Esc(kS), "", Verdict::Proven, "h/1", 0, ""},
    {"OneSetInTwoEscs",
     {Entry("2", kB, kS), Entry("1", kA, kS)}, Esc(kS), "", Verdict::Unproven, "", 2, "cannot be told"},
    {"TheSameWriteTwiceIsOneEsc",
     {Entry("2", kA, kS), Entry("1", kA, kS)}, Esc(kS), "", Verdict::Proven, "h/2", 0, ""},
    {"AnOlderVersionsEntry", {Older(Entry("1", kA, kS))}, Esc(kS), "", Verdict::Unproven, "", 0, "older version"},
    {"UnreadableNewestIsNotPassedOver",
     {Unreadable("2"), Entry("1", kA, kS)}, Esc(kS), "", Verdict::Impossible, "", 0, "cannot be read"},
    {"ANoteKeptNothing", {Note("2", kS), Entry("1", kA, kS)}, Esc(kS), "", Verdict::Impossible, "", 0, "nothing to write back"},
    {"UnreadBackWriteThatTookHold", {Entry("1", kA, std::nullopt)}, Esc(kX), "", Verdict::Proven, "h/1", 0, ""},
    {"UnreadBackWriteThatDidNot", {Entry("1", kA, std::nullopt)}, Esc(kA), "", Verdict::AlreadyHeld, "h/1", 0, ""},
    {"NewFirmwareIsNoProof", {Entry("1", kA, kS)}, Esc(kS, "V2"), "", Verdict::Unproven, "", 0, "firmware V1"},
    {"OnlyOtherKinds",
     {[] { HistoryItem i = Entry("1", kA, kS); i.kind = 3; return i; }()}, Esc(kS), "", Verdict::Impossible, "", 0,
     "Nothing to undo"},
    {"OlderEntryThroughTheNewest",
     {Entry("2", kB, kS), Entry("1", kA, kB)}, Esc(kS), "h/1", Verdict::Proven, "h/1", 0, ""},
    {"OlderEntryOfAnotherEsc",
     {Entry("2", kB, kT), Entry("1", kA, kB)}, Esc(kS), "h/1", Verdict::Unproven, "", 0, "expects"},
    {"BackupHeldWhatTheUpdateLeft", {Backup("b1", kX, kS)}, Esc(kS), "b/b1", Verdict::Proven, "b/b1", 0, ""},
    {"BackupOfAnotherEsc", {Backup("b1", kX, kS)}, Esc(kT), "b/b1", Verdict::Unproven, "", 0, "expects"},
    {"UnfinishedBackupIntoAWorkingEsc",
     {Backup("b1", kX, std::nullopt)}, Esc(kT), "b/b1", Verdict::Unproven, "", 0, "did not complete"},
    {"BackupsOfOneImageInTwoEscs",
     {Backup("b2", kB, kS), Backup("b1", kA, kS)}, Esc(kS), "b/b1", Verdict::Unproven, "", 2, "cannot be told"},
    {"AnOlderVersionsBackup", {Older(Backup("b1", kX, kS))}, Esc(kS), "b/b1", Verdict::Unproven, "", 0, "older version"},
    {"LoaderOnlyTakesItsBackup", {Backup("b1", kX, std::nullopt)}, LoaderOnly(), "b/b1", Verdict::Proven, "b/b1", 0, ""},
};
// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Histories, WriteBackProofs, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvex::test
