// params: each parameter of a kind with its stable name, its value (the
// connected ESC's, or none with --kind), its default and what it takes.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/file_path.h"
#include "base/frames.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "params/gearing.h"
#include "params/param_codec.h"

namespace quorvex::cli {
namespace {

// A list shows each item after its index, so the items Off and On give "0 Off | 1 On". Other forms
// show their range, for which RangeOf also needs the gearing limit.
std::string Takes(const ParamValue& v, std::int32_t gearingMax) {
    if (v.spec->form == ParamForm::List) {
        std::string items;
        for (std::size_t i = 0; i < v.items.size(); ++i)
            items += (i == 0 ? "" : " | ") + std::to_string(i) + " " + v.items[i];
        return items.empty() ? "(no items in the language file)" : items;
    }
    const ParamRange range = RangeOf(*v.spec, gearingMax);
    return std::to_string(range.low) + " to " + std::to_string(range.high) + " in steps of " +
           std::to_string(range.step);
}

// A negative index marks a list position with no matching item; in the other forms the index is
// the number itself and may be printed as it is.
std::string Value(const ParamValue& v) {
    if (v.spec->form != ParamForm::List) return std::to_string(v.index);
    return v.index < 0 ? "(none)" : v.text;
}

// Walks the defaults and pairs current with them by position, so both sets must be of the same
// kind. A null current leaves out the value lines; a shorter one leaves them out past its end.
void PrintKind(std::ostream& out, std::uint8_t kind, const ParamSet& defaults, const ParamSet* current) {
    out << "ESC kind " << int(kind) << " (" << EscKindName(kind) << ")\n";
    for (std::size_t i = 0; i < defaults.values.size(); ++i) {
        const ParamValue& d = defaults.values[i];
        out << "  " << d.spec->name << "  [" << d.key << "]  " << d.label << '\n';
        if (current != nullptr && i < current->values.size())
            out << "      value: " << Value(current->values[i]) << '\n';
        out << "      default: " << Value(d) << '\n';
        out << "      takes: " << Takes(d, defaults.gearingMax) << '\n';
    }
}

}  // namespace

void LoadTexts(const RunnerOptions& options, LanguageFile& texts) {
    // Made absolute first, since a bare file name has an empty parent path and would give no base
    // folder.
    const std::filesystem::path file = std::filesystem::absolute(PathFromUtf8(options.languageFile));
    texts.SetBaseFolder(Utf8FromPath(file.parent_path()));
    texts.SetFallbackFile(options.fallbackLanguageFile);
    texts.LoadLangFlag();
    // Comes after LoadLangFlag so that a flag given in the options wins over the loaded one.
    if (options.langFlag) texts.SetLangFlag(*options.langFlag);
}

// A kind without a known frame length is decoded from an empty reply; CmdParams tests for a set
// without values.
ParamSet DefaultSet(const LanguageFile& texts, std::uint8_t kind) {
    std::vector<std::uint8_t> reply;
    if (ParamFrameLengthFor(kind) != 0) {
        FrameBuffer frame;
        LoadDefaultBlock(kind, frame);
        // Drops the lead and the trailer, as DecodeParamSet takes the bytes between them: a frame
        // of length 10 gives bytes 1 to 8.
        reply.assign(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
    }
    return DecodeParamSet(texts, kind, reply, InitialGearingMax());
}

int CmdParams(const RunnerOptions& options, CliIo& io, const std::string& kindText) {
    LanguageFile texts;
    LoadTexts(options, texts);
    // With a kind given, the answer comes from the tables and the language file; no runner is
    // made, so no box or ESC is needed. The text must match the decimal number exactly: "01" does
    // not select kind 1.
    if (!kindText.empty()) {
        std::vector<std::uint8_t> kinds;
        for (std::uint8_t k : TableKinds())
            if (kindText == "all" || kindText == std::to_string(k)) kinds.push_back(k);
        if (kinds.empty()) {
            std::string known;
            for (std::uint8_t k : TableKinds())
                known += (known.empty() ? "" : ", ") + std::to_string(k) + " (" + EscKindName(k) + ")";
            io.err << "quorvex-cli: Unknown ESC kind " << kindText << "; the kinds are " << known
                   << ", or all.\n";
            return kExitBadInput;
        }
        for (std::uint8_t k : kinds) PrintKind(io.out, k, DefaultSet(texts, k), nullptr);
        return kExitOk;
    }
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet current = runner.Current();
    ParamSet defaults = DefaultSet(texts, current.kind);
    // DefaultSet decoded with the initial gearing limit. The connected ESC's own limit replaces it
    // here so that the ranges PrintKind shows fit this ESC; the default values already decoded
    // stay as they are.
    defaults.gearingMax = current.gearingMax;
    if (defaults.values.empty()) {
        io.out << "ESC kind " << int(current.kind) << " (" << EscKindName(current.kind)
               << "): no parameters are known for this kind.\n";
        return kExitOk;
    }
    PrintKind(io.out, current.kind, defaults, &current);
    return kExitOk;
}

}  // namespace quorvex::cli
