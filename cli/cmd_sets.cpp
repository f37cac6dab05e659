// Named sets (save, sets, apply, delete) and one set written to ESC after
// ESC (apply --each, write --from --each), through the core's EscSequence.
#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <system_error>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/write_request.h"
#include "base/file_path.h"
#include "base/frames.h"
#include "files/named_sets.h"
#include "protocol/esc_sequence.h"

namespace quorvex::cli {
namespace {

// One wait of the ESC-after-ESC loop; the loop waits as long as it takes.
constexpr std::uint32_t kEachSliceMs = 60000;
// A single apply: the write's settle ticks, pause and read-back, with room.
constexpr std::uint32_t kApplyWaitMs = 8000;

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

std::string KindText(int kind) {
    return "kind " + std::to_string(kind) + " (" + EscKindName(static_cast<std::uint8_t>(kind)) + ")";
}

// The parameter bytes a write of set sends (lead and trailer dropped).
std::vector<std::uint8_t> BytesOf(const ParamSet& set) {
    // The encoded frame is one lead byte, the parameters, then one trailer byte: a frame of length
    // 10 yields the 8 bytes at indexes 1 to 8.
    FrameBuffer frame;
    EncodeParamSet(set, frame);
    // A frame without room for lead and trailer has no parameters; at length 0 the range below
    // would end before it begins.
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

// What goes to an ESC that holds read: the wanted values resolved against
// its own items and ranges, and only those that change its bytes, so that a
// value nobody changed goes out exactly as it was read.
EscSequence::Plan PlanFor(WriteRequest wanted) {
    // The closure owns the request, so it stays valid after PlanFor returns, and holds it as
    // const, so one ESC's plan cannot alter what the next one gets. It returns false, with reason
    // filled in, when the request cannot be resolved for this ESC.
    return [wanted = std::move(wanted)](const ParamSet& read, ParamSet& toSend, std::string& reason) {
        std::vector<Change> all;
        if (!RequestChanges(wanted, read, all, reason)) return false;
        std::vector<Change> changes;
        for (const Change& c : all) {
            // Each change is tried alone on a fresh copy of what was read, so its effect is judged
            // apart from the others.
            ParamSet one = read;
            ApplyChanges(one, {c});
            // The comparison relies on an untouched set encoding back to exactly the bytes in
            // read.reply; if the two layouts drifted apart, unchanged values would count as
            // changes.
            if (BytesOf(one) != read.reply) changes.push_back(c);
        }
        // Starting from read keeps the ESC's own value wherever no change applies; with no changes
        // left, toSend is simply what was read.
        toSend = read;
        ApplyChanges(toSend, changes);
        return true;
    };
}

// The exit code an ESC's outcome stands for.
int ExitCodeOf(EscOutcome outcome) {
    // There is no default label, so a compiler can warn when a new outcome is not handled here;
    // the return after the switch catches a value outside the enumerators.
    switch (outcome) {
    case EscOutcome::Written:
    case EscOutcome::AlreadySet:
    case EscOutcome::OtherKind: return kExitOk;
    case EscOutcome::Unfit: return kExitBadInput;
    case EscOutcome::Refused: return kExitFailure;
    case EscOutcome::NotStored: return kExitMismatch;
    case EscOutcome::Silent: return kExitEscSilent;
    case EscOutcome::LinkLost: return kExitNoLinkBox;
    }
    return kExitFailure;
}

// "ESC 2: kind 3, left untouched" and the like, one line per ESC.
void PrintResult(CliIo& io, const EscResult& r) {
    io.out << "ESC " << r.number << ": ";
    switch (r.outcome) {
    case EscOutcome::Written: io.out << "written and checked"; break;
    case EscOutcome::AlreadySet: io.out << "already set"; break;
    case EscOutcome::OtherKind: io.out << "kind " << int(r.kind) << ", left untouched"; break;
    case EscOutcome::Unfit: io.out << "not written: " << r.reason; break;
    case EscOutcome::Refused: io.out << "not written: " << r.reason; break;
    case EscOutcome::NotStored: io.out << "written, but it did not store every byte as sent"; break;
    case EscOutcome::Silent: io.out << "fell silent before the read-back; run read to see what it holds"; break;
    case EscOutcome::LinkLost: io.out << "the link box went before the read-back"; break;
    }
    io.out << '\n';
    if (r.outcome == EscOutcome::NotStored) {
        // ReportWriteCheck gets a set whose reply holds the bytes read back; the other fields stay
        // as they are in r.read.
        ParamSet after = r.read;
        after.reply = r.check.readBack;
        ReportWriteCheck(io, after, r.check);
    }
}

// Prints the totals and returns the code of the first failure, not of the gravest. Two ESCs
// Written and a third Silent give "3 ESCs: 2 written and checked, 0 already set, 0 of another kind
// left untouched, 1 failed (first: ESC 3)." and kExitEscSilent.
int Summary(CliIo& io, const EscSequence& seq) {
    const auto count = [&](EscOutcome o) {
        return std::count_if(seq.Results().begin(), seq.Results().end(),
                             [o](const EscResult& r) { return r.outcome == o; });
    };
    const std::size_t total = seq.Results().size();
    const EscResult* failure = seq.FirstFailure();
    const std::size_t failed = std::count_if(seq.Results().begin(), seq.Results().end(),
                                             [](const EscResult& r) { return !EscOutcomeOk(r.outcome); });
    io.out << total << (total == 1 ? " ESC: " : " ESCs: ") << count(EscOutcome::Written)
           << " written and checked, " << count(EscOutcome::AlreadySet) << " already set, "
           << count(EscOutcome::OtherKind) << " of another kind left untouched, " << failed
           << " failed";
    if (failure) io.out << " (first: ESC " << failure->number << ")";
    io.out << ".\n";
    return failure ? ExitCodeOf(failure->outcome) : kExitOk;
}

// Says so when the link box goes, and when it is back, while ESC after ESC
// waits for the next ESC.
class LinkWatch final : private SessionEvents {
public:
    // The subscription lasts as long as the object, so the session must outlive it. Copying is
    // deleted because a copy would unsubscribe on destruction without ever having subscribed.
    LinkWatch(Session& session, std::ostream& out) : session_(session), out_(out) {
        session_.Subscribe(*this);
    }
    ~LinkWatch() override { session_.Unsubscribe(*this); }
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;
    bool Gone() const { return gone_; }

private:
    // Speaks only when the state changes: a first report that the link is ready prints nothing,
    // and repeated reports of its absence print one message.
    void ConnectionChanged(bool linkReady, bool) override {
        if (!linkReady && !gone_)
            out_ << "The link box was unplugged; waiting for it to be plugged in again "
                    "(Ctrl-C ends).\n";
        else if (linkReady && gone_)
            out_ << "The link box is back; waiting for the next ESC.\n";
        // Set last, since both tests above compare the new state with the previous one.
        gone_ = !linkReady;
    }

    Session& session_;
    std::ostream& out_;
    bool gone_ = false;
};

// Writes the wanted values to ESC after ESC of kind until count ESCs were
// met (0: until a stop request, the normal end).
int RunEach(const RunnerOptions& options, CliIo& io, int kind, WriteRequest wanted,
            const std::string& what, int count, WriteCommand command) {
    EngineRunner runner(options, io.err);
    // CmdSave and CmdApply call Connect and then use the set it read; here only the link is
    // opened, because the plan is handed each ESC's set as it is read.
    if (const int code = runner.OpenLink(); code != kExitOk) return code;
    EscSequence seq(runner.session(), runner.clock());
    // Declared after runner, so it is destroyed first and unsubscribes while the session still
    // exists.
    const LinkWatch link(runner.session(), io.out);
    // Both listeners and the tick hook are in place before Start, so no result goes unprinted.
    seq.SetListener([&](const EscResult& r) { PrintResult(io, r); });
    seq.SetSameEscListener([&](int number) {
        io.out << (number > 0 ? "ESC " + std::to_string(number) : std::string("The first ESC"))
               << " answered again with the same settings, so it is taken for "
                  "the same ESC; if it is another one, unplug it for 2 s and plug it in again.\n";
    });
    // This hook is what moves seq forward: Pump runs from the runner's ticks while RunUntil waits.
    // It captures seq by reference, so the hook must not fire once seq is gone.
    runner.SetTickHook([&] { seq.Pump(); });
    io.out << "Writing " << what << " to each ESC of " << KindText(kind)
           << " connected; plug in one after another"
           << (count > 0 ? ", " + std::to_string(count) + " in all" : std::string(", Ctrl-C ends"))
           << ".\n";
    seq.Start(static_cast<std::uint8_t>(kind), PlanFor(std::move(wanted)), true, command);
    // Every result counts, whatever its outcome: with a count of 3, one ESC written, one of
    // another kind and one fallen silent end the run.
    const auto met = [&] { return static_cast<int>(seq.Results().size()); };
    // With count 0 this stays false, so the loop below ends only through Stopped.
    const auto enough = [&] { return count > 0 && met() >= count; };
    while (!enough()) {
        const int before = met();
        const bool wasGone = link.Gone();
        // A change of the link's state also ends the wait, so that the next pass starts from a
        // fresh wasGone. A slice that merely runs out leads to another one.
        runner.RunUntil([&] { return enough() || link.Gone() != wasGone; }, kEachSliceMs);
        if (runner.Stopped()) break;
        // In virtual time nothing more comes once the simulated ESCs are
        // through, or the box is out, and a whole slice passed quietly:
        // only the user's stop is left to wait for, in real time.
        const sim::SimLinkBox* simulated = runner.simulated();
        const EscSequence::Phase phase = seq.CurrentPhase();
        // Quiet means no new result, no change of the link and no write due or under way; a
        // pending write may still bring a result, so it must not lead to idling.
        const bool quiet = met() == before && link.Gone() == wasGone &&
                           phase != EscSequence::Phase::WriteDue &&
                           phase != EscSequence::Phase::Writing;
        if (!enough() && simulated && quiet && (link.Gone() || simulated->EscsToCome() == 0))
            runner.IdleUntilStop();
    }
    if (runner.Stopped()) {
        // Without a count, a stop between ESCs is the normal end; a stop
        // before the count was met, or in the middle of a write, is not.
        seq.Stop();
        // Counted after seq.Stop(), so a count met just as the stop came is not reported as unmet.
        // With a count of 5 and 3 results, the message says 3 of the 5.
        const bool countUnmet = count > 0 && met() < count;
        if (runner.StoppedMidOperation() || countUnmet) {
            Summary(io, seq);
            if (countUnmet)
                io.err << "quorvex-cli: Stopped after " << met() << " of the " << count
                       << " ESCs asked for.\n";
            // The stop code takes precedence here; the one Summary returns is dropped on purpose
            // of printing its totals alone.
            return runner.StopCode();
        }
    }
    // After a stop that counts as a normal end this is the second call, so Stop must stay harmless
    // when repeated.
    seq.Stop();
    return Summary(io, seq);
}

}  // namespace

int CmdSave(const RunnerOptions& options, CliIo& io, const std::string& name, bool force) {
    // The name is checked before the runner exists, so a bad one is refused without opening a
    // connection.
    if (const std::string problem = SetNameProblem(name); !problem.empty()) {
        io.err << "quorvex-cli: " << problem << '\n';
        return kExitBadInput;
    }
    EngineRunner runner(options, io.err);
    if (const int code = runner.Connect(); code != kExitOk) return code;
    const ParamSet set = runner.Current();
    // A reply length of 0 marks a kind without a known parameter layout; a set saved from it could
    // never be applied.
    if (ParamReplyLengthFor(set.kind) == 0) {
        io.err << "quorvex-cli: The ESC is of kind " << int(set.kind)
               << ", whose parameters this tool cannot write back; nothing was saved.\n";
        return kExitFailure;
    }
    // SaveNamedSet sets exists when the name is taken, which adds the hint about --force to its
    // error.
    bool exists = false;
    std::string error;
    if (!SaveNamedSet(NamedSetsFolder(), name, ParamDocumentText(set), force, exists, error)) {
        io.err << "quorvex-cli: " << error << (exists ? " --force replaces it." : "") << '\n';
        return kExitFailure;
    }
    io.out << "Saved set " << Quoted(name) << ", for ESCs of " << KindText(set.kind) << ", in "
           << NamedSetPath(NamedSetsFolder(), name) << ".\n";
    return kExitOk;
}

int CmdSets(CliIo& io, bool namesOnly) {
    const std::string folder = NamedSetsFolder();
    const std::vector<NamedSetEntry> sets = ListNamedSets(folder);
    // Handled before the empty case, so that a script reading the names gets no output at all
    // rather than the "No sets saved" sentence.
    if (namesOnly) {
        for (const NamedSetEntry& s : sets) io.out << s.name << '\n';
        return kExitOk;
    }
    if (sets.empty()) {
        io.out << "No sets saved" << (folder.empty() ? std::string() : " in " + folder)
               << "; quorvex-cli save NAME saves the connected ESC's.\n";
        return kExitOk;
    }
    // The name column is as wide as the longest name but at least 4: names of 2 and 9 bytes give
    // 9.
    std::size_t width = 4;
    for (const NamedSetEntry& s : sets) width = std::max(width, s.name.size());
    for (const NamedSetEntry& s : sets) {
        // std::left persists on the stream, while setw covers only the next item, so each column
        // sets its width again.
        io.out << "  " << std::left << std::setw(static_cast<int>(width)) << s.name << "  ";
        if (s.readable)
            io.out << std::setw(22) << KindText(s.kind);
        else
            io.out << std::setw(22) << "(not a parameter document)";
        io.out << "  " << (s.time.empty() ? "-" : s.time) << '\n';
    }
    return kExitOk;
}

int CmdDelete(CliIo& io, const std::string& name) {
    std::string error;
    if (!DeleteNamedSet(NamedSetsFolder(), name, error)) {
        io.err << "quorvex-cli: " << error << '\n';
        // The name is examined again only to choose the code: a malformed name is bad input, any
        // other reason for not deleting is a failure.
        return SetNameProblem(name).empty() ? kExitFailure : kExitBadInput;
    }
    io.out << "Deleted set " << Quoted(name) << ".\n";
    return kExitOk;
}

int CmdApply(const RunnerOptions& options, CliIo& io, const std::string& name, const EachOptions& each) {
    if (const std::string problem = SetNameProblem(name); !problem.empty()) {
        io.err << "quorvex-cli: " << problem << '\n';
        return kExitBadInput;
    }
    const std::string path = NamedSetPath(NamedSetsFolder(), name);
    std::error_code ec;
    // The overload with ec does not throw; a path that cannot be examined is reported like a set
    // that does not exist.
    if (NamedSetsFolder().empty() || !std::filesystem::exists(PathFromUtf8(path), ec)) {
        io.err << "quorvex-cli: There is no set named " << Quoted(name)
               << "; quorvex-cli sets lists those saved.\n";
        return kExitBadInput;
    }
    WriteRequest request;
    request.document.emplace();
    ParamDocument& doc = *request.document;
    if (const int code = LoadDocument(io, path, "Set " + Quoted(name), doc); code != kExitOk) return code;
    // Copied out because request is moved into the plan further down, after which doc must not be
    // used.
    const int kind = doc.kind;
    if (each.each)
        return RunEach(options, io, kind, std::move(request), "set " + Quoted(name), each.count,
                       WriteCommand::ApplySet);

    EngineRunner runner(options, io.err);
    if (const int code = runner.Connect(); code != kExitOk) return code;
    const ParamSet before = runner.Current();
    PrintEscHeader(io.out, before);
    if (const int lost = ReportLinkLostBeforeWrite(runner); lost != kExitOk) return lost;
    // A single apply treats another kind as bad input, whereas --each leaves such an ESC untouched
    // and carries on.
    if (before.kind != kind) {
        io.err << "quorvex-cli: Set " << Quoted(name) << " is for ESC kind " << kind
               << "; the connected ESC is kind " << int(before.kind) << "; nothing was sent.\n";
        return kExitBadInput;
    }
    // The same sequence and plan as for ESC after ESC, but the wait ends at the first result.
    EscSequence seq(runner.session(), runner.clock());
    runner.SetTickHook([&] { seq.Pump(); });
    seq.Start(before.kind, PlanFor(std::move(request)), true, WriteCommand::ApplySet);
    runner.RunUntil([&] { return !seq.Results().empty(); }, kApplyWaitMs);
    if (runner.Stopped()) return runner.StopCode();
    seq.Stop();
    if (seq.Results().empty()) {
        // The link is checked first, since a missing link box also explains the silence and has
        // its own exit code.
        if (const int lost = ReportLinkLostBeforeReadBack(runner); lost != kExitOk) return lost;
        io.err << "quorvex-cli: The ESC stopped answering before the parameters could be read "
                  "back, so what it stored is unknown; check its battery and lead, then read it "
                  "again.\n";
        return kExitEscSilent;
    }
    const EscResult& r = seq.Results().front();
    switch (r.outcome) {
    case EscOutcome::AlreadySet:
        io.out << "Nothing to change: the ESC already holds set " << Quoted(name)
               << "; nothing was sent.\n";
        return kExitOk;
    case EscOutcome::Written:
    case EscOutcome::NotStored: {
        io.out << "Wrote set " << Quoted(name) << ". Read back:\n";
        const ParamSet after = runner.Current();
        PrintParamTable(io.out, after);
        return ReportWriteCheck(io, after, r.check);
    }
    case EscOutcome::Unfit:
    case EscOutcome::Refused:
        // r.reason has to be a full sentence, as another one follows it.
        io.err << "quorvex-cli: " << r.reason << " Nothing was sent.\n";
        return ExitCodeOf(r.outcome);
    case EscOutcome::LinkLost:
        if (const int lost = ReportLinkLostBeforeReadBack(runner); lost != kExitOk) return lost;
        [[fallthrough]];
    default:
        io.err << "quorvex-cli: The ESC stopped answering before the parameters could be read "
                  "back, so what it stored is unknown; check its battery and lead, then read it "
                  "again.\n";
        return ExitCodeOf(r.outcome);
    }
}

int CmdWriteEach(const RunnerOptions& options, CliIo& io, const std::vector<std::string>& assignments,
                 const std::string& fromFile, const EachOptions& each) {
    // Both argument checks come before any file is read or link opened.
    if (!assignments.empty()) {
        io.err << "quorvex-cli: --each writes the document as it is; leave out NAME=VALUE.\n";
        return kExitBadInput;
    }
    if (fromFile.empty()) {
        io.err << "quorvex-cli: --each writes a document: name it with --from FILE.json.\n";
        return kExitBadInput;
    }
    WriteRequest request;
    request.document.emplace();
    if (const int code = LoadDocument(io, fromFile, fromFile, *request.document); code != kExitOk)
        return code;
    // Taken before the call: the order in which arguments are evaluated is unspecified, so reading
    // the kind beside the move could find request already emptied.
    const int kind = request.document->kind;
    return RunEach(options, io, kind, std::move(request), fromFile, each.count, WriteCommand::Write);
}

}  // namespace quorvex::cli
