// quorvex-cli run as a separate process against the simulated box: every
// subcommand, its output and its exit code, the error exits included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/cli_process.h"

namespace quorvex::cli::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Checks quorvex-cli from the outside, as a user or a script meets it: arguments in, exit code,
// both output streams and files out. Most of the single-command checks are rows of one table, for
// which a fresh folder is filled with the row's files before the command runs. The tests after it
// need several runs or look into the files left behind, such as exports and backups. Without a
// state file a run starts from the kind's default ESC, so what one run writes is not seen by the
// next; a test that needs it to last passes --sim-state.
struct FileSpec {
    std::string name;
    std::string content;
};

struct Case {
    // Used as the test's name, so it must be unique in the table and free of spaces and dashes.
    const char* name;
    std::vector<std::string> args;  // "{dir}" stands for the case's folder
    std::vector<FileSpec> files;
    // Fed to standard input. When it is empty, a question such as flash's [y/N] meets the end of
    // input and counts as not confirmed.
    std::string input;
    // Codes in the table: 2 for wrong arguments or unusable files, 3 for the box, 4 when no ESC
    // answers, 5 when the ESC fails in the middle of the work, 7 for a flash that was not
    // confirmed, 1 for other failures.
    int exitCode;
    // Pieces that must each occur somewhere in standard output, in any order. An empty list checks
    // nothing.
    std::vector<std::string> outHas;
    std::vector<std::string> errHas;
    // Rows turn this off when the command has to work without --language-file, or when they pass
    // that option themselves.
    bool withLanguageFile = true;
};

// Gives the same n bytes on each call: 3, 10, 17 and so on, starting over after 256. The SHA-256
// expected by FlashConfirmed is that of Bytes(2000), so a change to the formula breaks that row.
// Zero gives an empty string.
std::string Bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

// Names brakeitems, a key that kind 2 has as well, so a refusal can only come from the kind. It
// must stay above kCases, whose rows copy it while the file's variables are set up from top to
// bottom.
const std::string kOtherKindDoc =
    R"({"format":"quorvex-params","version":1,"esc_kind":3,"parameters":[{"key":"brakeitems","index":1}]})";

// Content with zero bytes is built with an explicit length of 15, as a plain literal would end at
// its first zero and leave an empty file. Limits are tried just past their edge: an image of 65536
// bytes against 65,535, and an end point of 2024, which is on a step of 4 but above 2020.
// ImportBeyondAList counts from 0 in the file and from 1 in the message, so byte 0x20, which is
// 32, is reported as item 33 of a list of 9.
const Case kCases[] = {
    {"Help", {"--help"}, {}, "", 0, {"udev-rule", "flash", "Exit codes"}, {}, false},
    {"SubcommandHelp", {"write", "--help"}, {}, "", 0, {"--from", "NAME=VALUE"}, {}, false},
    {"NoSubcommand", {}, {}, "", 2, {}, {"subcommand"}, false},
    {"UnknownOption", {"--simulate", "2", "read", "--bogus"}, {}, "", 2, {}, {"bogus"}},
    {"BadLanguageChoice", {"--lang", "fr", "--simulate", "2", "read"}, {}, "", 2, {}, {"fr"}},
    {"UnknownSimFault", {"--simulate", "2", "--sim-fault", "melt", "info"}, {}, "", 2, {}, {"melt"}},
    {"UdevRule", {"udev-rule"}, {}, "", 0,
     {"SUBSYSTEM==\"hidraw\"", "ATTRS{idVendor}==\"10c4\"", "ATTRS{idProduct}==\"8468\"",
      "TAG+=\"uaccess\""}, {}, false},
    {"ListSimulated", {"--simulate", "2", "list"}, {}, "", 0, {"/dev/hidraw-sim0", "ready"}, {}, false},
    {"ListNoBox", {"--simulate", "2", "--sim-fault", "no-box", "list"}, {}, "", 3, {},
     {"No link box is attached"}, false},
    {"ListBoxCannotOpen", {"--simulate", "2", "--sim-fault", "open-fails", "list"}, {}, "", 3,
     {"/dev/hidraw-sim0", "cannot be opened"}, {"udev-rule | sudo tee", "udevadm"}, false},
    {"MissingLanguageFile", {"--language-file", "{dir}/language.ini", "--simulate", "2", "info"}, {},
     "", 2, {}, {"does not exist"}, false},
    {"LanguageFileOfOtherName", {"--language-file", "{dir}/texts.ini", "--simulate", "2", "info"},
     {{"texts.ini", "[english]\n"}}, "", 2, {}, {"must be named language.ini"}, false},
    {"InfoKind2", {"--simulate", "2", "info"}, {}, "", 0,
     {"V2.01_ 5039", "V1.05_120309", "2 (car)", "/dev/hidraw-sim0"}, {}},
    {"InfoKind5", {"--simulate", "5", "info"}, {}, "", 0, {"5 (multi"}, {}},
    {"InfoNoEsc", {"--simulate", "2", "--sim-fault", "no-esc", "info"}, {}, "", 4, {},
     {"no ESC does", "battery", "right way round", "kind is supported"}},
    {"InfoNoBox", {"--simulate", "2", "--sim-fault", "no-box", "info"}, {}, "", 3, {},
     {"No link box"}},
    {"InfoBoxCannotOpen", {"--simulate", "2", "--sim-fault", "open-fails", "info"}, {}, "", 3, {},
     {"cannot be opened", "udev-rule"}},
    {"ReadLoaderOnly", {"--simulate", "2", "--sim-fault", "loader-only", "read"}, {}, "", 5, {},
     {"holds only its firmware loader", "nothing was sent", "quorvex-cli flash FILE"}},
    {"ReadTable", {"--simulate", "3", "read"}, {}, "", 0,
     {"ESC kind 3", "[brakeitems]", "[turboDelayItems]", "[motortimingitemsTurbo]"}, {}},
    {"ReadTableShowsStableNames", {"--simulate", "3", "read"}, {}, "", 0,
     {"turbo-delay ", "boost-rpm ", "drag-brake "}, {}},
    {"WriteByStableName", {"--simulate", "2", "write", "drag-brake=10%"}, {}, "", 0, {"10%"}, {}},
    {"WriteEndPointBeyondItsByte", {"--simulate", "5", "write", "high-end=2100"}, {}, "", 2, {},
     {"from 1820 to 2020 in steps of 4"}},
    {"ReadNoEsc", {"--simulate", "3", "--sim-fault", "no-esc", "read"}, {}, "", 4, {}, {"no ESC"}},
    {"WriteUnknownName", {"--simulate", "2", "write", "flux=3"}, {}, "", 2, {},
     {"Unknown parameter \"flux\"", "Nothing was sent"}},
    {"WriteIndexOutOfRange", {"--simulate", "2", "write", "brakeitems=99"}, {}, "", 2, {},
     {"brakeitems", "Nothing was sent"}},
    {"WriteUnknownItemText", {"--simulate", "2", "write", "brakeitems=lots"}, {}, "", 2, {},
     {"\"lots\""}},
    {"WriteMalformed", {"--simulate", "2", "write", "brakeitems"}, {}, "", 2, {},
     {"Expected NAME=VALUE"}},
    {"WriteNothingNamed", {"--simulate", "2", "write"}, {}, "", 2, {}, {"at least one"}},
    {"WriteSpeedAboveMax", {"--simulate", "1", "write", "speed=5000"}, {}, "", 2, {},
     {"from 0 to 4160"}},
    {"WriteSpeed", {"--simulate", "1", "write", "speed=2080"}, {}, "", 0,
     {"3328 (max 4160) → 2080", "stored every parameter byte as sent"}, {}},
    {"WriteEndPointOffStep", {"--simulate", "5", "write", "low_end_point=1101"}, {}, "", 2, {},
     {"steps of 4"}},
    {"WriteEndPointAboveByte", {"--simulate", "5", "write", "high_end_point=2024"}, {}, "", 2, {},
     {"1820 to 2020"}},
    {"WriteEndPoints", {"--simulate", "5", "write", "low_end_point=1120", "high_end_point=2000"},
     {}, "", 0, {"1100 → 1120", "1912 → 2000", "stored every parameter byte as sent"}, {}},
    {"WriteByLabelAndIndex", {"--simulate", "4", "write", "Drag Brake=0"}, {}, "", 0,
     {"→", "stored every parameter byte as sent"}, {}},
    {"WriteSameValue", {"--simulate", "2", "write", "brakeitems=4"}, {}, "", 0,
     {"Nothing to change"}, {}},
    {"WriteEscSilentBeforeReadBack",
     {"--simulate", "2", "--sim-fault", "silent-after-read", "write", "brakeitems=1"}, {}, "", 5,
     {}, {"stopped answering"}},
    {"WriteFromOtherKind", {"--simulate", "2", "write", "--from", "{dir}/doc.json"},
     {{"doc.json", kOtherKindDoc}}, "", 2, {}, {"kind 3", "nothing was sent"}},
    {"WriteFromNotJson", {"--simulate", "2", "write", "--from", "{dir}/doc.json"},
     {{"doc.json", "{not json"}}, "", 2, {}, {"not a JSON document"}},
    {"WriteFromOtherFormat", {"--simulate", "2", "write", "--from", "{dir}/doc.json"},
     {{"doc.json", R"({"format":"other","version":1})"}}, "", 2, {}, {"quorvex-params"}},
    {"WriteFromMissingFile", {"--simulate", "2", "write", "--from", "{dir}/none.json"}, {}, "", 2,
     {}, {"Cannot read"}},
    {"Restore", {"--simulate", "5", "restore"}, {}, "", 0,
     {"default parameters", "Read back:", "1912", "stored every parameter byte as sent"}, {}},
    {"RestoreEscSilent", {"--simulate", "3", "--sim-fault", "silent-after-read", "restore"}, {}, "",
     5, {}, {"stopped answering"}},
    {"ExportRenamesExtension", {"--simulate", "2", "export", "{dir}/saved.txt"}, {}, "", 0,
     {"saved.cfg"}, {}},
    {"ExportToFolder", {"--simulate", "2", "export", "{dir}/"}, {}, "", 2, {}, {"folder"}},
    {"ExportUnwritable", {"--simulate", "2", "export", "{dir}/missing/saved.cfg"}, {}, "", 1, {},
     {"quorvex-cli: "}},
    {"ImportWrongSize", {"--simulate", "2", "import", "{dir}/p.cfg"}, {{"p.cfg", Bytes(14)}}, "", 2,
     {}, {"exactly 15 bytes"}},
    {"ImportEmpty", {"--simulate", "2", "import", "{dir}/p.cfg"}, {{"p.cfg", ""}}, "", 2, {},
     {"exactly 15 bytes"}},
    {"ImportMissing", {"--simulate", "2", "import", "{dir}/none.cfg"}, {}, "", 2, {}, {"Cannot read"}},
    {"ImportShowsOnly", {"--simulate", "2", "import", "{dir}/p.cfg"},
     {{"p.cfg", std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 15)}},
     "", 0, {"→", "nothing was sent", "--send"}, {}},
    {"ImportSend", {"--simulate", "2", "import", "--send", "{dir}/p.cfg"},
     {{"p.cfg", std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 15)}},
     "", 0, {"→", "Read back:", "stored every parameter byte as sent"}, {}},
    {"FlashNotConfirmedWithoutInput", {"--simulate", "2", "flash", "{dir}/fw.bin"},
     {{"fw.bin", Bytes(20000)}}, "", 7, {"[y/N]"}, {"not confirmed"}},
    {"FlashDeclined", {"--simulate", "2", "flash", "{dir}/fw.bin"}, {{"fw.bin", Bytes(20000)}},
     "n\n", 7, {}, {"not confirmed"}},
    {"FlashConfirmed", {"--simulate", "2", "flash", "{dir}/fw.bin"}, {{"fw.bin", Bytes(2000)}},
     "y\n", 0, {"V1.06_120309", "2000 bytes, SHA-256 125282f6f95ac691d3c7bcbad682fba56f43302283037780c5de3bcab68ed0ff)?"}, {}},
    // Plainly no firmware: refused before the box is opened, unless asked for.
    {"FlashRefusesAnArchive", {"--simulate", "2", "flash", "--yes", "{dir}/fw.zip"},
     {{"fw.zip", std::string("PK\x03\x04", 4) + Bytes(2000)}}, "", 2, {},
     {"fw.zip is no firmware image: it is a zip archive", "Nothing was sent", "--any-image"}},
    {"FlashRefusesATextBeforeAsking", {"--simulate", "2", "flash", "{dir}/notes.txt"},
     {{"notes.txt", "V1.06 for kind 2\n"}}, "y\n", 2, {}, {"it is a text file"}},
    {"FlashAnyImageSendsWhatLooksLikeNone", {"--simulate", "2", "flash", "--yes", "--any-image", "{dir}/fw.bin"},
     {{"fw.bin", std::string(2000, '\x5A')}}, "", 0, {"V1.06_120309"}, {}},
    {"FlashEmptyImage", {"--simulate", "2", "flash", "--yes", "{dir}/fw.bin"}, {{"fw.bin", ""}},
     "", 2, {}, {"empty"}},
    {"FlashOversizeImage", {"--simulate", "2", "flash", "--yes", "{dir}/fw.bin"},
     {{"fw.bin", Bytes(65536)}}, "", 2, {}, {"larger than 65,535 bytes"}},
    {"FlashMissingImage", {"--simulate", "2", "flash", "--yes", "{dir}/none.bin"}, {}, "", 2, {},
     {"Cannot read the image"}},
    {"FlashUnplugMidUpdate",
     {"--simulate", "2", "--sim-fault", "unplug-after-blocks=3", "flash", "--yes", "{dir}/fw.bin"},
     {{"fw.bin", Bytes(65535)}}, "", 3, {}, {"unplugged during the firmware update"}},
    {"FlashSilentBeforeLastBlock",
     {"--simulate", "2", "--sim-fault", "silent-after-blocks=39", "flash", "--yes", "{dir}/fw.bin"},
     {{"fw.bin", Bytes(20000)}}, "", 5, {}, {"update was given up"}},
    {"FlashUnreadableParamsRefused",
     {"--simulate", "2", "--sim-fault", "short-param-reply", "flash", "--yes", "{dir}/fw.bin"},
     {{"fw.bin", Bytes(2000)}}, "", 5, {}, {"cannot be saved", "--no-backup"}},
    {"FlashUnreadableParamsNoBackup",
     {"--simulate", "2", "--sim-fault", "short-param-reply", "flash", "--yes", "--no-backup",
      "{dir}/fw.bin"},
     {{"fw.bin", Bytes(2000)}}, "", 5, {"Image sent"}, {"did not report its new firmware"}},
    {"WriteSpeedShowsTheValueStored", {"--simulate", "1", "write", "speed=3000"}, {}, "", 0,
     {"→ 3000 (stored as 2985, the nearest value the ESC can hold)",
      "stored every parameter byte as sent"}, {}},
    // A backup of a kind whose texts the language file lacked: bytes only.
    {"WriteFromBytesOfListsWithoutText", {"--simulate", "2", "write", "--from", "{dir}/doc.json"},
     {{"doc.json",
       R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[
           {"key":"brakeitems","index":-1,"value":"","raw":6}]})"}},
     "", 0, {"stored every parameter byte as sent"}, {}},
    {"WriteFromIndexAgainstItsText", {"--simulate", "2", "write", "--from", "{dir}/doc.json"},
     {{"doc.json",
       R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[
           {"key":"brakeitems","index":2,"value":"100%","raw":2}]})"}},
     "", 2, {}, {"disagrees", "Nothing was sent"}},
    {"WriteFromIndexAsText", {"--simulate", "2", "write", "--from", "{dir}/doc.json"},
     {{"doc.json",
       R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[
           {"key":"brakeitems","index":"2","value":"37.5%"}]})"}},
     "", 2, {}, {"must be a whole number"}},
    {"SimulateHelpNamesOtherKinds", {"--help"}, {}, "", 0, {"any other kind up to 255"}, {}, false},
    {"RestoreUnknownKind", {"--simulate", "7", "restore"}, {}, "", 1, {},
     {"No default parameters", "kind 7", "nothing was sent"}},
    {"ImportUnsetSend", {"--simulate", "2", "import", "--send", "{dir}/p.cfg"},
     {{"p.cfg", std::string(15, '\xFF')}}, "", 2, {}, {"holds no value", "nothing was sent"}},
    {"ImportBeyondAList", {"--simulate", "2", "import", "{dir}/p.cfg"},
     {{"p.cfg", std::string("\x20\x00\xFF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 15)}},
     "", 2, {}, {"motortimingitems (the file gives item 33; the list has 9), runmodeitems (the file "
                 "gives none); nothing was sent"}},
    {"FlashEscSilentMidUpdate",
     {"--simulate", "2", "--sim-fault", "silent-after-blocks=3", "flash", "--yes", "{dir}/fw.bin"},
     {{"fw.bin", Bytes(20000)}}, "", 5, {}, {"update was given up"}},
    {"TraceShowsFrames", {"--simulate", "2", "--trace", "info"}, {}, "", 0, {},
     {"-> E1", "<- E1", "-> E2", "<- D7"}},
};

class CliCase : public ::testing::TestWithParam<Case> {};

// Runs one row in a folder of its own. The checks are all EXPECT, so a row that goes wrong reports
// its exit code and each missing piece of text at once.
TEST_P(CliCase, ExitCodeAndOutput) {
    const Case& c = GetParam();
    CliProcess p;
    for (const FileSpec& f : c.files) p.Write(f.name, f.content);
    const ProcessResult r = p.Run(c.args, c.input, c.withLanguageFile);
    // Adds both streams to any failure below, which otherwise would show just the piece that was
    // not found.
    SCOPED_TRACE("stdout:\n" + r.out + "\nstderr:\n" + r.err);
    EXPECT_EQ(r.exitCode, c.exitCode);
    for (const std::string& s : c.outHas) EXPECT_NE(r.out.find(s), std::string::npos) << s;
    for (const std::string& s : c.errHas) EXPECT_NE(r.err.find(s), std::string::npos) << s;
    // Holds for rows with an empty errHas too, such as a failure whose text nobody has pinned
    // down.
    if (c.exitCode != 0) {
        EXPECT_FALSE(r.err.empty());  // every failure says why
    }
}

// Names the tests after their rows, as in Subcommands/CliCase.ExitCodeAndOutput/InfoKind2, so that
// a single one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Subcommands, CliCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// What a document from read --json must contain for one ESC kind.
struct KindShape {
    int kind;
    // Number of entries in the "parameters" array. The numeric fields below are not counted in it.
    std::size_t lists;
    // Numbers that stand at the top of the document, beside "parameters", each an object with its
    // own "value".
    std::vector<std::string> fields;
};

class ReadJson : public ::testing::TestWithParam<KindShape> {};

// Reads a default ESC of the kind and checks the document's head, then each list parameter, then
// the numeric fields. A parameter that is added to a kind or dropped from it shows up as a wrong
// count.
TEST_P(ReadJson, DocumentHoldsEveryParameterOfTheKind) {
    const KindShape& k = GetParam();
    CliProcess p;
    const ProcessResult r = p.Run({"--simulate", std::to_string(k.kind), "read", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json doc = Json::parse(r.out);  // throws, failing the test, on invalid JSON
    EXPECT_EQ(doc["format"], "quorvex-params");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["esc_kind"], k.kind);
    EXPECT_EQ(doc["esc_version"], "V1.05_120309");
    // An ASSERT, as the loop below would pass without checking anything if the array were empty.
    ASSERT_EQ(doc["parameters"].size(), k.lists);
    for (const Json& param : doc["parameters"]) {
        SCOPED_TRACE(param.dump());
        EXPECT_FALSE(param["key"].get<std::string>().empty());
        EXPECT_FALSE(param["label"].get<std::string>().empty());
        // In a default ESC each listed parameter has a selection, so -1, which stands for none, is
        // an error here.
        EXPECT_GE(param["index"].get<int>(), 0);
        EXPECT_FALSE(param["value"].get<std::string>().empty());
        EXPECT_TRUE(param["raw"].is_number_integer());
    }
    for (const std::string& f : k.fields) EXPECT_TRUE(doc[f]["value"].is_number_integer()) << f;
}

// Kind 5, for example, must have 4 list parameters plus its two end points, and kind 2 has 11 and
// no numeric field.
INSTANTIATE_TEST_SUITE_P(Kinds, ReadJson,
                         ::testing::Values(KindShape{1, 9, {"speed"}}, KindShape{2, 11, {}},
                                           KindShape{3, 14, {}}, KindShape{4, 10, {"speed"}},
                                           KindShape{5, 4, {"low_end_point", "high_end_point"}}));

// The text after "label: old → " on the change line of key's label.
std::string Line(const std::string& out, const std::string& needle) {
    // Finds the first match and returns the whole line around it, or an empty string when there is
    // none.
    const auto at = out.find(needle);
    if (at == std::string::npos) return {};
    // On the first line rfind finds no line break and gives npos; adding 1 wraps it to 0, the
    // start of the text.
    const auto begin = out.rfind('\n', at) + 1;
    // Without a line break at the end the length comes out far too large, and substr then stops at
    // the end of the text.
    return out.substr(begin, out.find('\n', at) - begin);
}

// Takes the new value from the line that announces the change and looks for it again in the table
// read back from the ESC. The test never spells the value out, so it works for kinds whose lists
// have different texts.
TEST(CliWrite, ReadBackShowsTheWrittenValue) {
    CliProcess p;
    for (const char* kind : {"2", "3", "1", "5"}) {
        SCOPED_TRACE(kind);
        // Each kind starts from its defaults. Position 2 must not be the default, or there would
        // be no change line to find.
        const ProcessResult r = p.Run({"--simulate", kind, "write", "brakeitems=2"});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string change = Line(r.out, " → ");
        ASSERT_NE(change.find(" → "), std::string::npos) << r.out;
        // The 5 counts bytes: the arrow takes three in UTF-8, with a space on each side.
        const std::string written = change.substr(change.find(" → ") + 5);
        ASSERT_FALSE(written.empty());
        // Searches from "Read back:" on, so the table is meant and not the change line before it.
        // If the heading is missing, substr throws and the test fails.
        const std::string readBack = Line(r.out.substr(r.out.find("Read back:")), "[brakeitems]");
        // The spaces make the match a whole cell; without them 7.5% would also be found inside
        // 37.5%.
        EXPECT_NE(readBack.find("  " + written + " "), std::string::npos) << readBack;
    }
}

// A document from read must be valid input for write --from, first untouched and then edited.
TEST(CliWrite, DocumentFromReadIsAcceptedBack) {
    CliProcess p;
    const ProcessResult read = p.Run({"--simulate", "4", "read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    Json doc = Json::parse(read.out);
    p.Write("same.json", doc.dump());
    // This run's ESC holds the defaults again, the same that were read into the document, so there
    // is nothing to send.
    const ProcessResult same = p.Run({"--simulate", "4", "write", "--from", "{dir}/same.json"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_NE(same.out.find("Nothing to change"), std::string::npos) << same.out;

    // An edited index goes without its old item text, which would contradict it.
    for (Json& param : doc["parameters"])
        if (param["key"] == "brakeitems") {
            // Switches between 0 and 1, which is a change whatever the default is.
            param["index"] = param["index"] == 0 ? 1 : 0;
            param.erase("value");
        }
    // Speed is no list parameter, so it is set in its own object at the top of the document.
    doc["speed"]["value"] = 1000;
    p.Write("changed.json", doc.dump());
    const ProcessResult changed = p.Run({"--simulate", "4", "write", "--from", "{dir}/changed.json"});
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_NE(changed.out.find("→ 1000"), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find("stored every parameter byte as sent"), std::string::npos);
    EXPECT_EQ(changed.out.find("Nothing to change"), std::string::npos);
}

// The files people pick by mistake: a named pipe without a writer would block
// the open for ever, a device never ends.  Refused at once, nothing sent.
// An image that cannot go out is refused before the box is opened: no ESC
// is read, no backup made.
TEST(CliFlash, AnEmptyOrOversizedImageOpensNoBox) {
    // The two sizes lie just outside what can be sent, which is 1 to 65,535 bytes.
    for (const std::size_t size : {std::size_t(0), std::size_t(65536)}) {
        CliProcess p;
        p.Write("fw.bin", Bytes(size));
        const ProcessResult r = p.Run({"--simulate", "2", "flash", "--yes", "{dir}/fw.bin"});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // No output at all means that neither an ESC nor a backup was reported before the refusal.
        EXPECT_EQ(r.out, "") << size << " bytes";
        // The folder itself must be missing, not just empty, as making it would already be part of
        // a backup.
        EXPECT_FALSE(std::filesystem::exists(p.Dir() + "/xdg/quorvex/backups")) << size << " bytes";
    }
}

TEST(CliFiles, PipesAndDevicesAreRefused) {
    CliProcess p;
    // The owner may read and write the pipe, so a refusal is not a matter of permissions. Nothing
    // in this test opens it for writing.
    ASSERT_EQ(mkfifo((p.Dir() + "/pipe").c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands{
        {"import", "{dir}/pipe"},           {"import", "--send", "/dev/zero"},
        {"write", "--from", "{dir}/pipe"},  {"write", "--from", "/dev/zero"},
        {"flash", "--yes", "{dir}/pipe"},
    };
    // Taken as a copy, because the global options are put in front of it.
    for (std::vector<std::string> args : commands) {
        args.insert(args.begin(), {"--simulate", "2"});
        // After that insertion the subcommand is at position 2, and the last argument is the path.
        SCOPED_TRACE(args[2] + " " + args.back());
        const ProcessResult r = p.Run(args);
        // A command that hangs on the pipe or keeps reading the device ends here, with a timeout
        // as the reason, and not as a wrong exit code.
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("Cannot read"), std::string::npos) << r.err;
    }
}

// Pins the export byte for byte, then imports the same file to show that both directions agree on
// the order of the bytes.
TEST(CliFiles, ExportWritesTheWindowsFifteenByteFile) {
    CliProcess p;
    // The name has no extension; the tool adds .cfg, which is why the next step reads esc.cfg.
    const ProcessResult r = p.Run({"--simulate", "3", "export", "{dir}/esc"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string file = p.Read("esc.cfg");
    ASSERT_EQ(file.size(), 15u);
    // Kind 3 defaults: motor timing 6, initial acceleration 2, ... turbo timing 5,
    // boost start RPM 4, turbo delay 4; BEC voltage without a selection.
    const std::string expected("\x06\x02\x01\x04\x00\x02\x04\x01\x00\x02\x01\x05\x04\x04\xFF", 15);
    EXPECT_EQ(file, expected);
    // The new run simulates a default ESC of kind 3 again, so a correct import finds nothing to
    // change.
    const ProcessResult back = p.Run({"--simulate", "3", "import", "{dir}/esc.cfg"});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_NE(back.out.find("No parameter would change"), std::string::npos) << back.out;
}

// Follows a whole update: the progress, the new version as the ESC reports it, and the backup made
// on the way.
TEST(CliFlash, TwentyThousandByteImageEndsWithTheNewVersion) {
    CliProcess p;
    p.Write("fw.bin", Bytes(20000));
    const ProcessResult r = p.Run({"--simulate", "2", "flash", "--yes", "{dir}/fw.bin"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("0%\n"), std::string::npos);
    EXPECT_NE(r.out.find("100%\n"), std::string::npos);
    EXPECT_NE(r.out.find("The ESC now reports firmware V1.06_120309"), std::string::npos) << r.out;
    // One backup per update, in the per-user folder, a document write --from takes.
    const fs::path folder = p.Dir() + "/xdg/quorvex/backups";
    int documents = 0;
    // Throws when the folder does not exist, so a missing backup fails the test here.
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++documents;
        EXPECT_EQ(entry.path().extension(), ".json");
        // The user must be told the path of the file, since it is needed to write the settings
        // back later.
        EXPECT_NE(r.out.find(entry.path().string()), std::string::npos);
        std::ifstream in(entry.path());
        const Json doc = Json::parse(in);
        EXPECT_EQ(doc["format"], "quorvex-params");
        EXPECT_EQ(doc["esc_kind"], 2);
    }
    EXPECT_EQ(documents, 1);
}

// An ESC of a kind the tool does not know: its backup keeps the reply's bytes.
TEST(CliFlash, UnknownKindBackupHoldsTheReplyBytes) {
    CliProcess p;
    p.Write("fw.bin", Bytes(2000));
    // Kind 7 has no known parameters, so its settings cannot be listed by name, yet the update
    // must still go through.
    const ProcessResult r = p.Run({"--simulate", "7", "flash", "--yes", "{dir}/fw.bin"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const fs::path folder = p.Dir() + "/xdg/quorvex/backups";
    int documents = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++documents;
        EXPECT_NE(r.out.find("Saved the ESC's parameters to " + entry.path().string()),
                  std::string::npos) << r.out;
        std::ifstream in(entry.path());
        const Json doc = Json::parse(in);
        EXPECT_EQ(doc["esc_kind"], 7);
        // The simulated ESC of an unknown kind answers with the bytes 1 to 11, and the document
        // has to keep them in that order.
        EXPECT_EQ(doc["reply"], Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
    EXPECT_EQ(documents, 1);
}

// A new firmware that starts from the defaults: --restore writes the saved
// parameters back and checks them; without it the command says how.
TEST(CliFlash, RestoreWritesTheSavedParametersBack) {
    // Both rounds run the same update, once with --restore and once without, and differ in the
    // brake found afterwards: 2 or 4.
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        CliProcess p;
        p.Write("fw.bin", Bytes(3000));
        // The write, the update and the read are three processes, so the ESC has to live on in a
        // state file between them.
        const std::vector<std::string> state{"--simulate", "2", "--sim-state", "{dir}/esc.json"};
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.begin(), state.begin(), state.end());
            return args;
        };
        // Position 2 differs from the default 4, so the read at the end tells whether the settings
        // came back.
        ASSERT_EQ(p.Run(with({"write", "brakeitems=2"})).exitCode, 0);
        std::vector<std::string> flash{"--sim-fault", "reset-on-update", "flash", "--yes", "{dir}/fw.bin"};
        // Put in before the last element, which keeps the image path at the end: flash --yes
        // --restore {dir}/fw.bin.
        if (restore) flash.insert(flash.end() - 1, "--restore");
        const ProcessResult r = p.Run(with(flash));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const ProcessResult read = p.Run(with({"read", "--json"}));
        ASSERT_EQ(read.exitCode, 0) << read.err;
        // Stays at -1 if the key is missing, which fails either round.
        int brake = -1;
        const Json doc = Json::parse(read.out);
        for (const Json& param : doc["parameters"])
            if (param["key"] == "brakeitems") brake = param["index"];
        if (restore) {
            EXPECT_NE(r.out.find("Wrote the saved parameters back"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("stored every parameter byte as sent"), std::string::npos);
            EXPECT_EQ(brake, 2);
        } else {
            // Without --restore the output must give the command that brings the settings back,
            // with the ESC left at its defaults.
            EXPECT_NE(r.out.find("quorvex-cli write --from "), std::string::npos) << r.out;
            EXPECT_EQ(brake, 4);  // the kind's default
        }
    }
}

TEST(CliFlash, RefusedImageLeavesNoBackup) {
    CliProcess p;
    p.Write("fw.bin", "");
    const ProcessResult r = p.Run({"--simulate", "2", "flash", "--yes", "{dir}/fw.bin"});
    EXPECT_EQ(r.exitCode, 2);
    // With an error code the iterator gives an empty range for a missing folder and does not
    // throw. No folder and a folder without documents both pass.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(p.Dir() + "/xdg/quorvex/backups", ec))
        EXPECT_NE(entry.path().extension(), ".json") << entry.path();
}

// Compares the same read in both languages, so a choice of language that has no effect would fail.
TEST(CliLanguage, ChineseTextsDifferFromEnglish) {
    CliProcess p;
    const ProcessResult en = p.Run({"--lang", "en", "--simulate", "2", "read"});
    const ProcessResult zh = p.Run({"--lang", "zh", "--simulate", "2", "read"});
    ASSERT_EQ(en.exitCode, 0);
    ASSERT_EQ(zh.exitCode, 0);
    EXPECT_NE(en.out.find("Cut-off Voltage"), std::string::npos);
    EXPECT_EQ(zh.out.find("Cut-off Voltage"), std::string::npos);
    // The key in brackets is the same in any language. It shows that the row is there and that its
    // label alone was translated.
    EXPECT_NE(zh.out.find("[lowVolitems]"), std::string::npos);
}

}  // namespace
}  // namespace quorvex::cli::testing
