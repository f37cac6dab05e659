// diff: the parameters that differ between two sets, each the connected ESC,
// a parameter document (a backup, a history entry, a saved set) or a .cfg
// file.  Exit 0 when none differ and 1 when some do, as diff(1); a side that
// cannot be read exits with the other codes (2 and up).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "base/bounded_read.h"
#include "base/file_path.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/param_document.h"
#include "files/param_file.h"
#include "files/update_backup.h"
#include "files/user_folders.h"

namespace quorvex::cli {
namespace {

constexpr std::size_t kMaxDocumentBytes = 1 << 20;

// Where a side's set comes from.
struct Side {
    enum class From { Esc, Document, CfgFile } from = From::Document;
    std::string ref;   // as given
    std::string path;  // the file read, for a document or .cfg file
    ParamSet set;      // the set (a .cfg file's once the other side is known)
    ParamFile cfg{};
};

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFromUtf8(path), ec);
}

bool EndsWithCfg(const std::string& path) {
    std::string ext = Utf8FromPath(PathFromUtf8(path).extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".cfg";
}

// A saved set: UserDataFolder()/sets/NAME.json.
std::string SavedSetPath(const std::string& name) {
    const std::string data = UserDataFolder();
    if (data.empty() || name.empty() || name.find_first_of("/\\") != std::string::npos) return {};
    return Utf8FromPath(PathFromUtf8(data) / "sets" / PathFromUtf8(name + ".json"));
}

// Which file (or the ESC) ref names: "esc", a file, a history entry's
// number, a saved set's name; kExitBadInput after saying why for none.
int Locate(CliIo& io, Side& side) {
    const std::string& ref = side.ref;
    if (ref == "esc") {
        side.from = Side::From::Esc;
        return kExitOk;
    }
    std::string path;
    if (IsRegularFile(ref)) {
        path = ref;
    } else if (std::string entry = HistoryReferencePath(ref); !entry.empty()) {
        path = entry;
    } else if (std::string saved = SavedSetPath(ref); !saved.empty() && IsRegularFile(saved)) {
        path = saved;
    } else {
        io.err << "quorvex-cli: " << ref << " is neither esc, a file, an entry number of history "
                  "nor a saved set.\n";
        return kExitBadInput;
    }
    side.path = path;
    side.from = EndsWithCfg(path) ? Side::From::CfgFile : Side::From::Document;
    return kExitOk;
}

// A document as write --from would write it: its bytes, with what its
// entries change.
int ReadDocument(CliIo& io, const LanguageFile& texts, Side& side) {
    std::string text, error;
    const FileReadResult read = ReadRegularFile(side.path, kMaxDocumentBytes, text);
    if (!read.ok()) {
        io.err << "quorvex-cli: Cannot read " << side.path << ": " << read.reason << ".\n";
        return kExitBadInput;
    }
    ParsedDocument doc;
    if (!ParseDocument(text, doc, error)) {
        io.err << "quorvex-cli: " << side.path << ": " << error << '\n';
        return kExitBadInput;
    }
    const auto kind = static_cast<std::uint8_t>(doc.kind);
    UpdateBackup whole;
    ParamSet base = ReadUpdateBackup(side.path, whole, error)
                        ? DecodeParamSet(texts, kind, whole.reply, DefaultSet(texts, kind).gearingMax)
                        : DefaultSet(texts, kind);
    std::vector<Change> changes;
    for (const Assignment& a : doc.assignments) {
        Change c;
        if (!ResolveAssignment(base, a, c, error)) {
            io.err << "quorvex-cli: " << side.path << ": " << error << '\n';
            return kExitBadInput;
        }
        changes.push_back(c);
    }
    ApplyChanges(base, changes);
    side.set = std::move(base);
    return kExitOk;
}

int ReadCfg(CliIo& io, Side& side) {
    switch (ReadParamFile(side.path, side.cfg)) {
    case ParamFileRead::Ok: return kExitOk;
    case ParamFileRead::WrongSize:
        io.err << "quorvex-cli: " << side.path
               << " is not a parameter file: it must hold exactly 15 bytes.\n";
        return kExitBadInput;
    default:
        io.err << "quorvex-cli: Cannot read " << side.path << ".\n";
        return kExitBadInput;
    }
}

std::string Shown(const ParamValue& v) {
    if (v.spec->form != ParamForm::List) return std::to_string(v.index);
    return v.index < 0 ? "(none)" : v.text;
}

bool Differs(const ParamValue& a, const ParamValue& b) {
    if (a.index != b.index) return true;
    // Lists without a position differ by the bytes they hold.
    return a.spec->form == ParamForm::List && a.index < 0 && a.raw != b.raw;
}

}  // namespace

int CmdDiff(const RunnerOptions& options, CliIo& io, const std::string& refA, const std::string& refB) {
    Side sides[2];
    sides[0].ref = refA;
    sides[1].ref = refB;
    for (Side& side : sides)
        if (const int code = Locate(io, side); code != kExitOk) return code;
    if (sides[0].from == Side::From::CfgFile && sides[1].from == Side::From::CfgFile) {
        io.err << "quorvex-cli: A .cfg file names no ESC kind, so two of them cannot be compared; "
                  "compare each with esc or a document.\n";
        return kExitBadInput;
    }
    LanguageFile texts;
    LoadTexts(options, texts);
    std::unique_ptr<EngineRunner> runner;
    for (Side& side : sides) {
        int code = kExitOk;
        if (side.from == Side::From::Esc) {
            if (!runner) {
                runner = std::make_unique<EngineRunner>(options, io.err);
                if ((code = runner->Connect()) != kExitOk) return code;
            }
            side.set = runner->Current();
        } else if (side.from == Side::From::Document) {
            code = ReadDocument(io, texts, side);
        } else {
            code = ReadCfg(io, side);
        }
        if (code != kExitOk) return code;
    }
    // A .cfg file holds list positions only: the other side lends it its
    // kind and fields.
    for (int i = 0; i < 2; ++i) {
        if (sides[i].from != Side::From::CfgFile) continue;
        sides[i].set = sides[1 - i].set;
        ApplyParamFile(sides[i].cfg, sides[i].set);
    }
    const ParamSet& a = sides[0].set;
    const ParamSet& b = sides[1].set;
    if (a.kind != b.kind) {
        io.err << "quorvex-cli: " << refA << " holds the settings of an ESC of kind " << int(a.kind)
               << " (" << EscKindName(a.kind) << "), " << refB << " those of kind " << int(b.kind)
               << " (" << EscKindName(b.kind) << "); they cannot be compared.\n";
        return kExitBadInput;
    }
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < a.values.size() && i < b.values.size(); ++i)
        if (Differs(a.values[i], b.values[i])) differing.push_back(i);
    if (a.values.empty() && a.reply != b.reply) {
        io.out << "The parameter bytes differ (the parameters of this kind are not known).\n";
        return kExitFailure;
    }
    if (differing.empty()) {
        io.out << "No parameter differs.\n";
        return kExitOk;
    }
    std::size_t nameWidth = 4, aWidth = refA.size();
    for (std::size_t i : differing) {
        nameWidth = std::max(nameWidth, std::string(a.values[i].spec->name).size());
        aWidth = std::max(aWidth, Shown(a.values[i]).size());
    }
    const auto pad = [](std::string s, std::size_t w) {
        if (s.size() < w) s.append(w - s.size(), ' ');
        return s;
    };
    io.out << pad("name", nameWidth) << "  " << pad(refA, aWidth) << "  " << refB << '\n';
    for (std::size_t i : differing)
        io.out << pad(a.values[i].spec->name, nameWidth) << "  " << pad(Shown(a.values[i]), aWidth)
               << "  " << Shown(b.values[i]) << '\n';
    return kExitFailure;
}

}  // namespace quorvex::cli
