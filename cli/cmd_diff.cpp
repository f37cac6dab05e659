// diff: the parameters that differ between two sets, each the connected ESC,
// a parameter document (a backup, a history entry, a saved set) or a .cfg
// file.  Exit 0 when none differ and 1 when some do, as diff(1); a side that
// cannot be read exits with the other codes (2 and up).
#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "base/file_path.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/write_request.h"
#include "files/document_write.h"
#include "files/param_file.h"
#include "files/user_folders.h"

namespace quorvex::cli {
namespace {

// Where a side's set comes from.
struct Side {
    enum class From { Esc, Document, CfgFile } from = From::Document;
    std::string ref;   // as given
    std::string path;  // the file read, for a document or .cfg file
    ParamSet set;      // the set (a .cfg file's once the other side is known)
    ParamFile cfg{};
    ParamDocument doc;  // a document side's, as read
    // The parameters a document names; the ESC and a .cfg file name all of theirs.
    std::vector<const ParamSpec*> named;
    bool Names(const ParamSpec* spec) const {
        return from != From::Document || std::find(named.begin(), named.end(), spec) != named.end();
    }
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

// A document as write --from would write it: onto the ESC of the other
// side, else onto its own bytes (the kind's defaults where it holds none);
// it names only the parameters it holds.
int ResolveDocument(CliIo& io, const LanguageFile& texts, Side& side, const ParamSet* esc) {
    const ParamDocument& doc = side.doc;
    std::vector<std::uint8_t> whole;
    ParamSet base = DefaultSet(texts, doc.kind);
    // A kind without known parameters has only its bytes to compare: the
    // document's own, whatever the ESC holds.
    if (esc != nullptr && esc->kind == doc.kind && !base.values.empty())
        base = *esc;
    else if (DocumentReply(doc, whole))
        base = DecodeParamSet(texts, doc.kind, whole, base.gearingMax);
    std::vector<DocumentValue> values;
    std::string error;
    if (!ResolveParamDocument(doc, base, values, error)) {
        io.err << "quorvex-cli: " << side.path << ": " << error << '\n';
        return kExitBadInput;
    }
    ApplyDocumentValues(base, values);
    side.named.clear();
    for (const DocumentValue& v : values) side.named.push_back(v.spec);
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

// The bytes a side stands for: what the ESC holds, or what writing the
// document or file would send.
std::vector<std::uint8_t> BytesOf(const Side& side) {
    if (side.from == Side::From::Esc || side.set.values.empty()) return side.set.reply;
    return SentParamBytes(side.set, side.set.gearingMax);
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, const ParamSpec& spec) {
    const auto first = static_cast<std::size_t>(spec.replyByte);
    const auto count = static_cast<std::size_t>(ByteCount(spec));
    if (first + count > bytes.size()) return {};
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(first),
                                     bytes.begin() + static_cast<long>(first + count));
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        char t[8];
        std::snprintf(t, sizeof t, "%s0x%02X", out.empty() ? "" : " ", b);
        out += t;
    }
    return out;
}

// A value as shown; with its bytes when the other side shows the same for
// other bytes (air drag brake 0 and 1, a speed's ratio).
std::string Shown(const ParamValue& v, const std::vector<std::uint8_t>& bytes, bool withBytes) {
    std::string shown = v.spec->form != ParamForm::List ? std::to_string(v.index)
                        : v.index < 0                   ? std::string("(none)")
                                                        : v.text;
    if (withBytes)
        shown += " (" + std::string(bytes.size() == 1 ? "byte " : "bytes ") + Hex(bytes) + ")";
    return shown;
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
    // The files first, so that a bad one is said before any link is opened.
    for (Side& side : sides) {
        int code = kExitOk;
        if (side.from == Side::From::Document)
            code = LoadDocument(io, side.path, side.path, side.doc);
        else if (side.from == Side::From::CfgFile)
            code = ReadCfg(io, side);
        if (code != kExitOk) return code;
    }
    std::unique_ptr<EngineRunner> runner;
    for (Side& side : sides) {
        if (side.from != Side::From::Esc) continue;
        if (!runner) {
            runner = std::make_unique<EngineRunner>(options, io.err);
            if (const int code = runner->Connect(); code != kExitOk) return code;
        }
        side.set = runner->Current();
    }
    // A document is compared as it would be written onto the ESC of the other side.
    for (int i = 0; i < 2; ++i) {
        if (sides[i].from != Side::From::Document) continue;
        const Side& other = sides[1 - i];
        const ParamSet* esc = other.from == Side::From::Esc ? &other.set : nullptr;
        if (const int code = ResolveDocument(io, texts, sides[i], esc); code != kExitOk) return code;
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
    const std::vector<std::uint8_t> bytesA = BytesOf(sides[0]);
    const std::vector<std::uint8_t> bytesB = BytesOf(sides[1]);
    // A kind without known parameters: its bytes are all there is.
    if (a.values.empty() || b.values.empty()) {
        if (bytesA != bytesB) {
            io.out << "The parameter bytes differ (the parameters of this kind are not known).\n";
            return kExitFailure;
        }
        io.out << "No parameter byte differs (the parameters of this kind are not known).\n";
        return kExitOk;
    }
    struct Row {
        std::string name, shownA, shownB;
    };
    std::vector<Row> rows;
    std::vector<std::string> unnamed;
    for (std::size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) {
        const ParamSpec* spec = a.values[i].spec;
        if (!sides[0].Names(spec) || !sides[1].Names(spec)) {
            unnamed.emplace_back(spec->name);
            continue;
        }
        const std::vector<std::uint8_t> sliceA = Slice(bytesA, *spec);
        const std::vector<std::uint8_t> sliceB = Slice(bytesB, *spec);
        if (sliceA == sliceB) continue;
        const bool sameLook =
            Shown(a.values[i], sliceA, false) == Shown(b.values[i], sliceB, false);
        rows.push_back({spec->name, Shown(a.values[i], sliceA, sameLook),
                        Shown(b.values[i], sliceB, sameLook)});
    }
    if (!unnamed.empty()) {
        io.out << "Not compared (not named by both sides):";
        for (std::size_t i = 0; i < unnamed.size(); ++i) io.out << (i ? ", " : " ") << unnamed[i];
        io.out << ".\n";
    }
    if (rows.empty()) {
        io.out << "No parameter differs.\n";
        return kExitOk;
    }
    std::size_t nameWidth = 4, aWidth = refA.size();
    for (const Row& r : rows) {
        nameWidth = std::max(nameWidth, r.name.size());
        aWidth = std::max(aWidth, r.shownA.size());
    }
    const auto pad = [](std::string s, std::size_t w) {
        if (s.size() < w) s.append(w - s.size(), ' ');
        return s;
    };
    io.out << pad("name", nameWidth) << "  " << pad(refA, aWidth) << "  " << refB << '\n';
    for (const Row& r : rows)
        io.out << pad(r.name, nameWidth) << "  " << pad(r.shownA, aWidth) << "  " << r.shownB
               << '\n';
    return kExitFailure;
}

}  // namespace quorvex::cli
