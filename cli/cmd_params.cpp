// read, write and restore: the ESC's parameters through Read Setting, Send
// Setting and Restore Default Data of the core session.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/write_request.h"
#include "base/file_path.h"
#include "base/frames.h"
#include "i18n/text_encoding.h"
#include "params/param_codec.h"

namespace quorvex::cli {
namespace {

// 20 settle ticks of 30 ms, the 1,000 ms pause and the read itself, with room.
constexpr std::uint32_t kReadBackWaitMs = 6000;

// Terminal columns of UTF-8 text: wide (East Asian) characters take two, a
// byte of no character one (the terminal shows it as a replacement).
std::size_t DisplayWidth(const std::string& s) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 1;
        // CharAt reports through len how many bytes it took, and i advances by that, so the width
        // is counted per character and not per byte.
        const char32_t cp = text::CharAt(s, i, len);
        i += len;
        // The first comparison lets ASCII and other low characters skip the range tests. The
        // ranges include both ends: 0x901F lies between 0x2E80 and 0xA4CF and takes two columns.
        width += (cp >= 0x1100 && (cp <= 0x115F || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                                   (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                                   (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                                   (cp >= 0xFFE0 && cp <= 0xFFE6)))
                     ? 2 : 1;
    }
    return width;
}

std::string Pad(const std::string& s, std::size_t width) {
    const std::size_t w = DisplayWidth(s);
    // Text of 4 columns in a width of 10 gets 6 spaces; text already wider is returned unchanged,
    // as the unsigned difference would wrap.
    return s + std::string(w < width ? width - w : 0, ' ');
}

std::string Hex(std::uint8_t b) {
    char t[8];
    // Two digits at least, so 10 becomes "0x0A"; with the terminating null that is 5 of the 8
    // chars.
    std::snprintf(t, sizeof t, "0x%02X", b);
    return t;
}

std::string ShownValue(const ParamValue& v, const ParamSet& s) {
    // A negative index in a list means that no entry of the list is chosen, so there is no text to
    // show. A speed is shown with the gearing maximum, because that limits what can be set.
    if (v.spec->form == ParamForm::List) return v.index < 0 ? "(none)" : v.text;
    if (v.spec->form == ParamForm::Speed)
        return std::to_string(v.index) + " (max " + std::to_string(s.gearingMax) + ")";
    return std::to_string(v.index);
}

// The parameter bytes a write of set sends (lead and trailer dropped).
std::vector<std::uint8_t> SentBytes(const ParamSet& set) {
    FrameBuffer frame;
    EncodeParamSet(set, frame);
    // A frame too short for both a lead and a trailer yields no bytes. The test also protects the
    // range below: for a length of 12 it takes bytes 1 to 10, but for 0 its end would lie before
    // its start.
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

// Whether change makes a write send other bytes than the set read holds.
bool ChangesBytes(const ParamSet& read, const Change& change) {
    // The change is tried alone on a copy and compared as encoded bytes, since two different
    // values can encode to the same byte.
    ParamSet changed = read;
    ApplyChanges(changed, {change});
    return SentBytes(changed) != read.reply;
}

// The new value of a change as the ESC will hold it; a typed speed the ratio
// cannot store exactly is shown with the value that will be stored.
std::string ShownChange(const ParamValue& v, const Change& c, const ParamSet& s) {
    // A negative list value with a raw byte names no entry of the list, so the byte itself is
    // shown, for example "(none; byte 0x0A)".
    if (v.spec->form == ParamForm::List && c.newValue < 0 && !c.raw.empty())
        return "(none; byte " + Hex(c.raw[0]) + ")";
    // Only a speed given as a number can be rounded by the ratio; a list entry, a plain number or
    // a raw byte skips the comparison with the stored value.
    if (v.spec->form != ParamForm::Speed || !c.raw.empty()) return ShownText(v, c.newValue);
    const std::int32_t stored = StoredSpeed(c.newValue, s.gearingMax);
    if (stored == c.newValue) return std::to_string(c.newValue);
    return std::to_string(c.newValue) + " (stored as " + std::to_string(stored) +
           ", the nearest value the ESC can hold)";
}

// "NAME=VALUE" into assignments; false with the reason for a malformed one.
bool ParseAssignments(const std::vector<std::string>& args, std::vector<Assignment>& out,
                      std::string& error) {
    for (const std::string& arg : args) {
        // The first '=' splits the argument: "A=b=c" gives the name "A" and the value "b=c". "=5"
        // is refused for its missing name, while "A=" passes here with an empty value.
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "Expected NAME=VALUE, got \"" + arg + "\".";
            return false;
        }
        out.push_back({arg.substr(0, eq), arg.substr(eq + 1), std::nullopt});
    }
    return true;
}

}  // namespace

void PrintEscHeader(std::ostream& out, const ParamSet& s) {
    // The cast makes the kind print as a number; a one-byte integer would be streamed as a
    // character.
    out << "ESC kind " << int(s.kind) << " (" << EscKindName(s.kind) << "), firmware "
        << s.escVersion << "; link box " << s.linkVersion << '\n';
}

void PrintParamTable(std::ostream& out, const ParamSet& s) {
    // The widths are measured over the same texts the second loop prints, so ShownValue must be
    // used in both or the columns no longer line up.
    std::size_t labelWidth = 0, valueWidth = 0, nameWidth = 0;
    for (const ParamValue& v : s.values) {
        labelWidth = std::max(labelWidth, DisplayWidth(v.label));
        valueWidth = std::max(valueWidth, DisplayWidth(ShownValue(v, s)));
        nameWidth = std::max(nameWidth, DisplayWidth(v.spec->name));
    }
    // The stable name first, then the language file's key: both are accepted.
    for (const ParamValue& v : s.values)
        out << "  " << Pad(v.label, labelWidth) << "  " << Pad(ShownValue(v, s), valueWidth) << "  "
            << Pad(v.spec->name, nameWidth) << "  [" << v.key << "]\n";
}

void ReportHistoryRefused(EngineRunner& runner, CliIo& io) {
    // The reason for the refusal is the text of the last question the core put to the host, so
    // this must be called before another question replaces it. Line breaks become spaces to keep
    // the reason on one prefixed line.
    std::string reason = runner.host().LastQuestionText();
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    io.err << "quorvex-cli: " << reason << "\nquorvex-cli: Nothing was sent; --no-history writes "
              "without keeping the ESC's settings.\n";
}

int ReportLinkLostBeforeWrite(EngineRunner& runner) {
    // Gives kExitOk while the link box is still there. Callers check it right before they write,
    // because the promise that nothing was sent holds only until then.
    return runner.ReportLinkLost(
        "after the ESC's parameters were read, so nothing was sent; plug it in again and try again.");
}

int ReportLinkLostBeforeReadBack(EngineRunner& runner, const std::string& note) {
    return runner.ReportLinkLost(
        "before the parameters sent could be read back, so what the ESC stored is unknown; plug "
        "it in again and read it." + note);
}

// A null set means the defaults of the connected kind; otherwise the set is sent as it stands.
// Either way success is judged by the read-back and not by the start of the write, and the result
// is the command's exit code.
int SendAndVerify(EngineRunner& runner, CliIo& io, const ParamSet* set, WriteCommand command) {
    Session& session = runner.session();
    if (const int code = ReportLinkLostBeforeWrite(runner); code != kExitOk) return code;
    // Taken before the command is given; a count taken afterwards could already include the check
    // being waited for.
    const int before = runner.reported().writeChecks;
    const CommandResult result =
        set ? session.SendParamSet(*set, command) : session.RestoreDefaults(command);
    switch (result) {
    case CommandResult::Started:
        break;
    case CommandResult::HistoryRefused:
        ReportHistoryRefused(runner, io);
        return kExitFailure;
    case CommandResult::NotConnected:
    // Any result without a case of its own ends as a failure too, so a new CommandResult value is
    // not taken for a started write.
    default:
        return kExitFailure;  // the engine's message was shown
    case CommandResult::NotNow:
        io.err << "quorvex-cli: " << session.RefusalText(session.LastRefusal().mode)
               << " Nothing was sent.\n";
        return kExitFailure;
    case CommandResult::NoParamSet:
        io.err << "quorvex-cli: The set holds no value for some parameters of this ESC; "
                  "nothing was sent.\n";
        return kExitFailure;
    case CommandResult::NoDefaults:
        io.err << "quorvex-cli: No default parameters are known for an ESC of kind "
               << int(session.State().kind) << "; nothing was sent.\n";
        return kExitFailure;
    case CommandResult::ValueRefused:
        io.err << "quorvex-cli: The speed is above the gearing maximum " << session.GearingMax()
               << ", which the ESC cannot hold; nothing was sent.\n";
        return kExitFailure;
    }
    // When the wait fails, the bytes may already have reached the ESC, so these messages call the
    // stored state unknown and do not say that nothing was sent.
    if (!runner.WaitForWriteCheck(before, kReadBackWaitMs)) {
        if (runner.Stopped()) return runner.StopCode();
        if (const int code = ReportLinkLostBeforeReadBack(runner); code != kExitOk) return code;
        io.err << "quorvex-cli: The ESC stopped answering before the parameters could be read "
                  "back, so what it stored is unknown; check its battery and lead, then read it "
                  "again.\n";
        return kExitEscSilent;
    }
    const ParamSet after = runner.Current();
    io.out << "Read back:\n";
    PrintParamTable(io.out, after);
    return ReportWriteCheck(io, after, session.LastWriteCheck());
}

int ReportWriteCheck(CliIo& io, const ParamSet& after, const WriteCheck& check) {
    // Sized first: GCC 12 misreads an insert after a one-byte initializer list.
    std::vector<std::uint8_t> frame(check.sent.size() + 2);
    // The check holds only the parameter bytes, while CompareReadBack is given a whole frame, so
    // lead and trailer are put back around them: 10 bytes sent make a frame of 12.
    frame.front() = kParamLead;
    std::copy(check.sent.begin(), check.sent.end(), frame.begin() + 1);
    frame.back() = kParamTrailer;
    const std::vector<Mismatch> mismatches = CompareReadBack(after, frame);
    for (const Mismatch& m : mismatches) {
        // A mismatch without a stored value is printed as "nothing" in place of a byte. The loop
        // reports every mismatch before the exit code is chosen.
        io.err << "quorvex-cli: The ESC did not store " << m.name << " as sent (reply byte "
               << m.replyByte << ": sent " << Hex(m.sent) << ", read back "
               << (m.stored ? Hex(*m.stored) : std::string("nothing")) << ").\n";
    }
    if (!mismatches.empty()) return kExitMismatch;
    io.out << "The ESC stored every parameter byte as sent.\n";
    return kExitOk;
}

int CmdRead(const RunnerOptions& options, CliIo& io, bool json) {
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet s = runner.Current();
    // The document is printed without the ESC header, which would make the output unreadable as
    // JSON.
    if (json) {
        io.out << ParamDocumentText(s);
    } else {
        PrintEscHeader(io.out, s);
        PrintParamTable(io.out, s);
    }
    return kExitOk;
}

namespace {

// What a write takes: the document (with its kind) first, then the command
// line's assignments; kExitOk, or kExitBadInput after saying why.
int GatherRequest(CliIo& io, const std::vector<std::string>& args, const std::string& fromFile,
                  WriteRequest& request) {
    std::string error;
    if (!fromFile.empty()) {
        // A file of that name first, else an entry of the history by its number.
        std::string path = fromFile;
        std::error_code ec;
        // The error code overload does not throw: a path that cannot be examined counts as absent.
        // A file named "3" thus wins over history entry 3, and if there is no such entry either,
        // LoadDocument is left with the name as typed.
        if (!std::filesystem::exists(PathFromUtf8(path), ec)) {
            if (std::string entry = HistoryReferencePath(fromFile); !entry.empty()) path = entry;
        }
        ParamDocument doc;
        if (const int code = LoadDocument(io, path, fromFile, doc); code != kExitOk) return code;
        request.document = std::move(doc);
    }
    if (!ParseAssignments(args, request.assignments, error)) {
        io.err << "quorvex-cli: " << error << '\n';
        return kExitBadInput;
    }
    // Checked last, once both sources are known: a document alone or assignments alone are enough.
    if (!request.document && request.assignments.empty()) {
        io.err << "quorvex-cli: Name at least one NAME=VALUE, or a document with --from.\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace

int CmdWrite(const RunnerOptions& options, CliIo& io, const std::vector<std::string>& args,
             const std::string& fromFile) {
    WriteRequest request;
    // Gathered before the runner is made, so a malformed argument or an unreadable document ends
    // the command without connecting.
    if (const int code = GatherRequest(io, args, fromFile, request); code != kExitOk) return code;

    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet before = runner.Current();
    // Must wait until the ESC has been read, since its kind is known only then. A request made
    // only of assignments carries no kind and skips this test.
    if (request.document && request.document->kind != before.kind) {
        const std::uint8_t kind = request.document->kind;
        io.err << "quorvex-cli: The document is for an ESC of kind " << int(kind) << " ("
               << EscKindName(kind) << ") but the connected ESC is of kind " << int(before.kind)
               << " (" << EscKindName(before.kind) << "); nothing was sent.\n";
        return kExitBadInput;
    }
    std::vector<Change> changes;
    std::string error;
    if (!RequestChanges(request, before, changes, error)) {
        io.err << "quorvex-cli: " << error << "\nquorvex-cli: Nothing was sent.\n";
        return kExitBadInput;
    }
    PrintEscHeader(io.out, before);
    // A change counts when it changes the bytes the ESC holds: a value that
    // only looks different (a speed the ratio cannot store) changes nothing.
    std::vector<Change> effective;
    for (const Change& c : changes) {
        for (const ParamValue& v : before.values) {
            // The spec pointer ties a change to its parameter. Changes that leave the encoded
            // bytes alone are neither shown nor kept.
            if (v.spec != c.spec || !ChangesBytes(before, c)) continue;
            io.out << "  " << v.label << ": " << ShownValue(v, before) << " → "
                   << ShownChange(v, c, before) << '\n';
            effective.push_back(c);
        }
    }
    // Starts from the set just read, so parameters the request does not name go out with the
    // values the ESC already holds.
    ParamSet changed = before;
    ApplyChanges(changed, effective);
    // The loop tested the changes one at a time; this compares the bytes of all kept changes
    // applied together, which is what would be sent.
    if (effective.empty() || SentBytes(changed) == before.reply) {
        io.out << "Nothing to change: the ESC already holds these values; nothing was sent.\n";
        return kExitOk;
    }
    return SendAndVerify(runner, io, &changed);
}

int CmdRestore(const RunnerOptions& options, CliIo& io) {
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet current = runner.Current();
    PrintEscHeader(io.out, current);
    // The line is withheld for a kind that has no parameter frame. SendAndVerify is called all the
    // same, and its NoDefaults case explains a kind without known defaults.
    if (ParamFrameLengthFor(current.kind) != 0)
        io.out << "Writing the default parameters of this kind.\n";
    return SendAndVerify(runner, io, nullptr, WriteCommand::RestoreDefaults);
}

}  // namespace quorvex::cli
