// history, undo, params, diff and write --from an entry, each a run of its
// own against the simulated ESC kept in a state file between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/cli/cli_process.h"

namespace quorvex::cli::testing {
namespace {

using Json = nlohmann::json;

// Drives quorvex-cli as separate processes that share two stores in the test's folder: the
// simulated ESC's bytes in the state file, and the kept settings under xdg, the per-user data
// folder. A test changes the ESC in one run, notes its bytes, then has a later run undo, restore,
// compare or refuse, and checks the exit code, the text and the bytes. The order of runs matters,
// because a write adds a history entry and the entries are numbered from 1. The diff tests are
// tables in which each row becomes a test of its own.
constexpr const char* kState = "{dir}/esc-state.json";

// Puts the global options in front of the subcommand, so Sim("2", {"undo"}) becomes --simulate 2
// --sim-state {dir}/esc-state.json undo. The "{dir}" stays as it is here; CliProcess replaces it
// just before the process starts, so the same arguments work in any test's folder.
std::vector<std::string> Sim(const char* kind, std::vector<std::string> args) {
    std::vector<std::string> all{"--simulate", kind, "--sim-state", kState};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// The ESC's parameter bytes as the state file keeps them.
Json EscBytes(const CliProcess& p) { return Json::parse(p.Read("esc-state.json"), nullptr, false)["params"]; }

// Looks a parameter up by its stable name, such as "timing", in a document from read --json, and
// gives the position chosen in its list.
int Index(const Json& doc, const std::string& name) {
    for (const Json& param : doc["parameters"])
        if (param["name"] == name) return param["index"].get<int>();
    // No parameter has that name. The value is -2 because a document can itself hold -1 as an
    // index, and a missing name must not pass for that.
    return -2;
}

TEST(CliHistory, UndoAfterRestoreBringsBackTheBytesAndHistoryListsEachWrite) {
    CliProcess p;
    ASSERT_EQ(p.Run(Sim("2", {"write", "brake=2", "timing=5"})).exitCode, 0);
    // These are the bytes that undo has to bring back: brake 2 and timing 5 on top of the
    // defaults.
    const Json changed = EscBytes(p);
    const ProcessResult restore = p.Run(Sim("2", {"restore"}));
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    // Without this check the last comparison could pass even if restore and undo had both done
    // nothing.
    ASSERT_NE(EscBytes(p), changed);

    // Runs without --simulate: the list comes from the data folder, so no box or ESC has to be
    // named.
    const ProcessResult history = p.Run({"history"});
    ASSERT_EQ(history.exitCode, 0) << history.err;
    // Newest first, each by its own number: 2 the restore, 1 the write before it.
    const std::size_t newest = history.out.find("  2  ");
    // The two spaces on either side tie the match to a number standing alone, so the 2 in a path
    // such as esc-kind2- is not taken for entry 2.
    const std::size_t older = history.out.find("  1  ");
    ASSERT_NE(newest, std::string::npos) << history.out;
    ASSERT_NE(older, std::string::npos) << history.out;
    ASSERT_LT(newest, older) << history.out;
    // Cuts out the text from entry 2 up to entry 1, so the label must belong to the restore. The
    // length cannot wrap below zero, as newest < older was asserted above.
    EXPECT_NE(history.out.substr(newest, older - newest).find("before Restore Default Data"), std::string::npos);
    EXPECT_NE(history.out.find("before write"), std::string::npos);
    EXPECT_NE(history.out.find(p.Dir() + "/xdg/quorvex/history/esc-kind2-"), std::string::npos);

    // Undo takes entry 2, the settings kept just before the restore, and not entry 1, which holds
    // the defaults from before the first write.
    const ProcessResult undo = p.Run(Sim("2", {"undo"}));
    ASSERT_EQ(undo.exitCode, 0) << undo.out << undo.err;
    EXPECT_NE(undo.out.find("stored every parameter byte as sent"), std::string::npos);
    EXPECT_EQ(EscBytes(p), changed);
}

// Each command that writes is kept under its own command: listed by its
// label in the run's language, and by its stable name in JSON.
TEST(CliHistory, EachWriteIsListedByItsLabelAndItsStableName) {
    CliProcess p;
    // Ten runs, of which save and export leave the ESC alone, so eight entries are expected. The
    // brake writes in between give the later runs something to change: "race" is saved while the
    // ESC holds its defaults, then brake=1 moves it away before apply, and brake=5 does the same
    // before the import.
    const std::vector<std::vector<std::string>> runs{
        {"write", "brake=2"}, {"undo"},          {"write", "brake=3"},
        {"restore"},          {"save", "race"},  {"write", "brake=1"},
        {"apply", "race"},    {"export", "{dir}/other.cfg"},
        {"write", "brake=5"}, {"import", "{dir}/other.cfg", "--send"}};
    for (const auto& run : runs) {
        const ProcessResult r = p.Run(Sim("2", run));
        ASSERT_EQ(r.exitCode, 0) << run[0] << ": " << r.out << r.err;
    }
    const ProcessResult json = p.Run({"history", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // Parsing with exceptions off yields a discarded value on bad JSON, which is no array, so the
    // next line fails and prints the output.
    const Json list = Json::parse(json.out, nullptr, false);
    ASSERT_TRUE(list.is_array()) << json.out;
    std::vector<std::string> commands;
    for (const Json& row : list) commands.push_back(row["command"].get<std::string>());
    // Newest first, the reverse of the order in which the runs were made; the first write=2 run is
    // the last item.
    EXPECT_EQ(commands, (std::vector<std::string>{"import-send", "write", "apply", "write", "restore-defaults",
                                                  "write", "undo", "write"}));

    const ProcessResult english = p.Run({"--lang", "en", "history"});
    ASSERT_EQ(english.exitCode, 0) << english.err;
    for (const char* label : {"before Undo", "before import and send", "before Apply Set",
                              "before Restore Default Data", "before write"})
        EXPECT_NE(english.out.find(label), std::string::npos) << label << "\n" << english.out;
    const ProcessResult chinese = p.Run({"--lang", "zh", "history"});
    ASSERT_EQ(chinese.exitCode, 0) << chinese.err;
    for (const char* label : {"before 撤销", "before 导入并发送", "before 应用参数组", "before 恢复默认参数",
                              "before 写入参数"})
        EXPECT_NE(chinese.out.find(label), std::string::npos) << label << "\n" << chinese.out;
    // The stable names belong to the JSON form. "before apply" and "before undo" in lower case
    // would mean that a stable name was shown where the translated label should be.
    for (const char* name : {"restore-defaults", "import-send", "before apply", "before undo"})
        EXPECT_EQ(chinese.out.find(name), std::string::npos) << name << "\n" << chinese.out;
}

// Undo looks for an entry of the ESC's own kind. With no history at all, or with entries of
// another kind only, it exits with 1 and sends nothing.
TEST(CliHistory, UndoRefusesWithoutAWriteToThisKind) {
    CliProcess p;
    // No --sim-state is needed in this test, because the history is kept in the data folder and
    // outlives the run without it.
    const ProcessResult none = p.Run({"--simulate", "2", "undo"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("Nothing to undo"), std::string::npos) << none.err;
    // Leaves one entry, of kind 2. The next refusal is then due to the kind and not to an empty
    // history.
    ASSERT_EQ(p.Run({"--simulate", "2", "write", "brake=2"}).exitCode, 0);
    const ProcessResult otherKind = p.Run({"--simulate", "3", "undo"});
    EXPECT_EQ(otherKind.exitCode, 1);
    EXPECT_NE(otherKind.err.find("kind 3"), std::string::npos) << otherKind.err;
    // The refusal has to come before the write is announced, not after settings of kind 2 were
    // started on an ESC of kind 3.
    EXPECT_EQ(otherKind.out.find("Writing back"), std::string::npos) << otherKind.out;
}

TEST(CliHistory, WriteFromAnEntryNumberWritesItBack) {
    CliProcess p;
    // A read is enough to have the state file made with the default bytes; EscBytes needs that
    // file to exist.
    ASSERT_EQ(p.Run(Sim("2", {"read"})).exitCode, 0);
    const Json defaults = EscBytes(p);
    ASSERT_EQ(p.Run(Sim("2", {"write", "brake=1"})).exitCode, 0);
    ASSERT_NE(EscBytes(p), defaults);
    // Entry 1 was kept before brake=1 was written, so it holds the defaults. A bare number after
    // --from names a history entry, where other tests give a file.
    const ProcessResult back = p.Run(Sim("2", {"write", "--from", "1"}));
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(EscBytes(p), defaults);
    // Two writes cannot have led to an entry 9. The number is treated as a wrong argument, exit 2,
    // and not as a failed write, exit 1.
    const ProcessResult missing = p.Run(Sim("2", {"write", "--from", "9"}));
    EXPECT_EQ(missing.exitCode, 2);
}

// A data folder that cannot be made (a file in its place): nothing is
// written unless --no-history says to write without keeping the settings.
TEST(CliHistory, AWriteThatCannotBeKeptIsRefusedUnlessNoHistory) {
    // Each of these must really change the ESC, which holds brake 5 when they run: the first sets
    // 1, the restore sets the default 4, and the file was exported while brake was 3. If one sent
    // the same bytes again, the last check of the loop could not tell that it was written.
    const std::vector<std::vector<std::string>> writes{
        {"write", "brake=1"}, {"restore"}, {"import", "--send", "{dir}/other.cfg"}};
    for (const auto& write : writes) {
        SCOPED_TRACE(write[0]);
        // A new folder for each round, since the round before left a plain file where the data
        // folder belongs.
        CliProcess p;
        ASSERT_EQ(p.Run(Sim("2", {"write", "brake=3"})).exitCode, 0);
        ASSERT_EQ(p.Run(Sim("2", {"export", "{dir}/other.cfg"})).exitCode, 0);
        ASSERT_EQ(p.Run(Sim("2", {"write", "brake=5"})).exitCode, 0);
        const Json held = EscBytes(p);
        // The earlier writes have already made xdg a folder, so it must go before a file can take
        // its name. A file in the way stops the folder from being made whatever rights the user
        // running the test has, which removed permissions would not do for root.
        std::filesystem::remove_all(p.Dir() + "/xdg");
        p.Write("xdg", "not a folder");
        const ProcessResult refused = p.Run(Sim("2", write));
        EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
        EXPECT_NE(refused.err.find("--no-history"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("xdg"), std::string::npos) << refused.err;
        // The state file lies beside xdg, not in it, so the ESC's bytes can still be read and
        // compared.
        EXPECT_EQ(EscBytes(p), held);
        std::vector<std::string> forced = write;
        // Goes at the end, after the subcommand's own arguments, as in import --send
        // {dir}/other.cfg --no-history.
        forced.push_back("--no-history");
        const ProcessResult written = p.Run(Sim("2", forced));
        EXPECT_EQ(written.exitCode, 0) << written.err;
        EXPECT_NE(EscBytes(p), held);
    }
}

// One parameter can be named by its old key, by its stable name or by its label. Reading it back
// by stable name shows that the spellings reach the same bytes.
TEST(CliParams, OldKeyNamesAndStableNamesBothWrite) {
    CliProcess p;
    ASSERT_EQ(p.Run(Sim("2", {"write", "motortimingitems=3", "throttleForitems=1"})).exitCode, 0);
    const ProcessResult read = p.Run(Sim("2", {"read", "--json"}));
    ASSERT_EQ(read.exitCode, 0);
    const Json doc = Json::parse(read.out);
    EXPECT_EQ(Index(doc, "timing"), 3);
    EXPECT_EQ(Index(doc, "throttle-limit"), 1);
    // The values differ from those of the first write, 3 to 4 and 1 to 2, so a name that was
    // silently ignored would show. The label keeps its space, as arguments are handed over one by
    // one and not split by a shell.
    ASSERT_EQ(p.Run(Sim("2", {"write", "timing=4", "7.Throttle Limit=2"})).exitCode, 0);
    const Json again = Json::parse(p.Run(Sim("2", {"read", "--json"})).out);
    EXPECT_EQ(Index(again, "timing"), 4);
    EXPECT_EQ(Index(again, "throttle-limit"), 2);
}

// Shows params in both forms: with --kind it lists what a kind takes without an ESC, and against
// an ESC it adds the current values.
TEST(CliParams, ListsNamesDefaultsAndRanges) {
    CliProcess p;
    const ProcessResult car = p.Run({"params", "--kind", "2"});
    ASSERT_EQ(car.exitCode, 0) << car.err;
    EXPECT_NE(car.out.find("timing  [motortimingitems]"), std::string::npos) << car.out;
    // An item is shown as its position and then its text, here position 0 with the text 0°.
    EXPECT_NE(car.out.find("takes: 0 0°"), std::string::npos) << car.out;
    // No ESC was read, so there is no current value to show.
    EXPECT_EQ(car.out.find("value:"), std::string::npos);
    const ProcessResult multi = p.Run({"params", "--kind", "5"});
    ASSERT_EQ(multi.exitCode, 0);
    // A numeric parameter gives its range in place of a list: from 1000 to 1148 in steps of 4
    // makes 38 possible values.
    EXPECT_NE(multi.out.find("takes: 1000 to 1148 in steps of 4"), std::string::npos) << multi.out;
    EXPECT_EQ(p.Run({"params", "--kind", "9"}).exitCode, 2);
    ASSERT_EQ(p.Run(Sim("2", {"write", "brake=1"})).exitCode, 0);
    // Brake was written as position 1, and params shows the text of that position, 25%.
    const ProcessResult esc = p.Run(Sim("2", {"params"}));
    ASSERT_EQ(esc.exitCode, 0) << esc.err;
    EXPECT_NE(esc.out.find("value: 25%"), std::string::npos) << esc.out;
}

// One diff command line with its expected exit code: 0 when nothing differs, 1 when something
// does, 2 when the two sides cannot be compared.
struct DiffCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* shown;  // in the output (standard output, else standard error)
};

class CliDiff : public ::testing::TestWithParam<DiffCase> {};

// Builds the same set of sides for each row, then runs the row's diff. The setup makes exactly one
// write, so that entry 1 in the "history" row is the ESC before it, with the default brake.
TEST_P(CliDiff, ExitsZeroOneOrAFailureCode) {
    CliProcess p;
    // The ESC with brake 25%; a document of it with brake 50%, one of kind 3,
    // a saved set, a .cfg file.
    ASSERT_EQ(p.Run(Sim("2", {"write", "brake=1"})).exitCode, 0);
    Json doc = Json::parse(p.Run(Sim("2", {"read", "--json"})).out);
    ASSERT_EQ(p.Run(Sim("2", {"export", "{dir}/same.cfg"})).exitCode, 0);
    for (Json& param : doc["parameters"])
        if (param["name"] == "brake") {
            // Position 3 is 50%. The item text must go, because a text that disagrees with the
            // index makes a document invalid; the old raw byte may stay, as the index decides.
            param["index"] = 3;
            param.erase("value");
        }
    p.Write("other.json", doc.dump());
    // Nothing has saved a set yet and Write does not make folders, so the one for saved sets is
    // made by hand.
    std::filesystem::create_directories(p.Dir() + "/xdg/quorvex/sets");
    p.Write("xdg/quorvex/sets/fast.json", doc.dump());
    // Run without the state file, which holds an ESC of kind 2 that the diff still needs.
    p.Write("kind3.json", p.Run({"--simulate", "3", "read", "--json"}).out);
    p.Write("short.cfg", "abc");
    const ProcessResult r = p.Run(Sim("2", GetParam().args));
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    const std::string& text = r.out.empty() ? r.err : r.out;
    EXPECT_NE(text.find(GetParam().shown), std::string::npos) << text;
}

// The left side's value comes first, so "document" looks for 25% and "saved" for 50% after the
// name. A .cfg file holds bytes but no kind; it borrows the kind from the other side, be it the
// ESC or a document, and two .cfg files leave none to borrow.
INSTANTIATE_TEST_SUITE_P(
    Sides, CliDiff,
    ::testing::Values(
        DiffCase{"same", {"diff", "esc", "esc"}, 0, "No parameter differs"},
        DiffCase{"document", {"diff", "esc", "{dir}/other.json"}, 1, "brake  25%"},
        DiffCase{"saved", {"diff", "fast", "esc"}, 1, "brake  50%"},
        DiffCase{"history", {"diff", "1", "esc"}, 1, "brake"},
        DiffCase{"cfg", {"diff", "{dir}/same.cfg", "esc"}, 0, "No parameter differs"},
        DiffCase{"cfgDocument", {"diff", "{dir}/same.cfg", "{dir}/other.json"}, 1, "brake"},
        DiffCase{"twoCfg", {"diff", "{dir}/same.cfg", "{dir}/same.cfg"}, 2, "names no ESC kind"},
        DiffCase{"missing", {"diff", "esc", "nothing-here"}, 2, "neither esc"},
        DiffCase{"badCfg", {"diff", "esc", "{dir}/short.cfg"}, 2, "15 bytes"},
        DiffCase{"otherKind", {"diff", "esc", "{dir}/kind3.json"}, 2, "cannot be compared"},
        DiffCase{"oneSide", {"diff", "esc"}, 2, "b"}),
    [](const auto& c) { return std::string(c.param.name); });

// What a side names is compared, and by the bytes it stands for: a partial
// document is not compared with the kind's defaults where it names nothing,
// two sets differ where only the bytes behind one shown value do, and a
// kind without known parameters compares its bytes.
struct NamedDiffCase {
    const char* name;
    // Passed to --simulate as text. Kind 9 is one without known parameters.
    const char* kind;
    std::vector<std::vector<std::string>> before;  // runs first, each against the state file
    // name, content ("{read}": read --json after the runs before)
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    int exitCode;
    const char* shown;
};

class CliDiffNamed : public ::testing::TestWithParam<NamedDiffCase> {};

// Files are written first, as the runs before may use them with write --from. A "{read}" file then
// gets its real content once those runs are done, so that it shows the ESC as they left it.
TEST_P(CliDiffNamed, ComparesWhatBothSidesName) {
    const NamedDiffCase& c = GetParam();
    CliProcess p;
    for (const auto& [name, content] : c.files) p.Write(name, content);
    for (const std::vector<std::string>& run : c.before)
        ASSERT_EQ(p.Run(Sim(c.kind, run)).exitCode, 0);
    const std::string read = p.Run(Sim(c.kind, {"read", "--json"})).out;
    for (const auto& [name, content] : c.files)
        if (content == "{read}") p.Write(name, read);
    const ProcessResult r = p.Run(Sim(c.kind, c.args));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    // Both streams are searched, so a row does not fix on which of them its text appears.
    EXPECT_NE((r.out + r.err).find(c.shown), std::string::npos) << r.out << r.err;
}

// Makes a document of kind 2 that names just the given parameters. The entries come without the
// array's brackets and are separated by commas when there are several.
std::string Partial(const char* entries) {
    return std::string(R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[)") +
           entries + "]}";
}

// Air drag brake bytes 4 and 5 both show position 2; a document with 5.
const char* const kAirDragFive = R"({"format":"quorvex-params","version":1,"esc_kind":1,
    "parameters":[{"key":"dragbrakeitems","index":2,"raw":5}]})";

// Worked through for PartialDiffersWhereItNames: timing=5 is written and brake stays at its
// default 4, or 62.5%, while the document asks for brake 2, so the exit code is 1 on account of
// brake alone. In the byte rows the ESC holds 4 and the document 5, which look alike as position
// 2, so the byte itself is shown.
INSTANTIATE_TEST_SUITE_P(
    Sides, CliDiffNamed,
    ::testing::Values(
        NamedDiffCase{"PartialRightAfterItsWrite", "2",
                      {{"write", "timing=5"}, {"write", "--from", "{dir}/brake.json"}},
                      {{"brake.json", Partial(R"({"name":"brake","index":2})")}},
                      {"diff", "esc", "{dir}/brake.json"}, 0,
                      "Not compared (not named by both sides): timing"},
        NamedDiffCase{"PartialDiffersWhereItNames", "2", {{"write", "timing=5"}},
                      {{"brake.json", Partial(R"({"name":"brake","index":2})")}},
                      {"diff", "esc", "{dir}/brake.json"}, 1, "brake  62.5%"},
        NamedDiffCase{"TwoPartialsNamingNothingAlike", "2", {},
                      {{"a.json", Partial(R"({"name":"brake","index":2})")},
                       {"b.json", Partial(R"({"name":"timing","index":1})")}},
                      {"diff", "{dir}/a.json", "{dir}/b.json"}, 0, "No parameter differs"},
        NamedDiffCase{"TwoPartialsDifferWhereBothName", "2", {},
                      {{"a.json", Partial(R"({"name":"brake","index":2})")},
                       {"b.json",
                        Partial(R"({"name":"brake","index":3},{"name":"timing","index":1})")}},
                      {"diff", "{dir}/a.json", "{dir}/b.json"}, 1, "brake"},
        NamedDiffCase{"OnlyTheBytesDiffer", "1", {}, {{"five.json", kAirDragFive}},
                      {"diff", "esc", "{dir}/five.json"}, 1, "(byte 0x04)"},
        NamedDiffCase{"OnlyTheBytesDifferBetweenDocuments", "1", {},
                      {{"read.json", "{read}"}, {"five.json", kAirDragFive}},
                      {"diff", "{dir}/read.json", "{dir}/five.json"}, 1, "(byte 0x05)"},
        // Drag brake position 2, as the ESC holds it (byte 5): write --from
        // would send nothing, so nothing differs.
        NamedDiffCase{"PartialAsItWouldBeWrittenOntoTheEsc", "1",
                      {{"write", "--from", "{dir}/five.json"}},
                      {{"five.json", kAirDragFive},
                       {"two.json", R"({"format":"quorvex-params","version":1,"esc_kind":1,
                          "parameters":[{"key":"dragbrakeitems","index":2}]})"}},
                      {"diff", "esc", "{dir}/two.json"}, 0, "No parameter differs"},
        NamedDiffCase{"UnknownKindSameAsItsDocument", "9", {}, {{"read.json", "{read}"}},
                      {"diff", "esc", "{dir}/read.json"}, 0, "No parameter byte differs"},
        NamedDiffCase{"UnknownKindDocumentsDiffer", "9", {},
                      {{"read.json", "{read}"},
                       {"other.json", R"({"format":"quorvex-params","version":1,"esc_kind":9,
                          "parameters":[],"reply":[9,9,9,9,9,9,9,9,9,9,9]})"}},
                      {"diff", "{dir}/read.json", "{dir}/other.json"}, 1,
                      "parameter bytes differ"},
        NamedDiffCase{"UnknownKindEscAndAnotherDocumentDiffer", "9", {},
                      {{"other.json", R"({"format":"quorvex-params","version":1,"esc_kind":9,
                          "parameters":[],"reply":[9,9,9,9,9,9,9,9,9,9,9]})"}},
                      {"diff", "esc", "{dir}/other.json"}, 1, "parameter bytes differ"}),
    [](const auto& c) { return std::string(c.param.name); });

// Plain tests may share the name CliDiff with the fixture above, because the rows of the table are
// registered as Sides/CliDiff.
TEST(CliDiff, HelpNamesTheExitCodes) {
    CliProcess p;
    const ProcessResult help = p.Run({"diff", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit 0 when none"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("1 when some do"), std::string::npos);
}

// A failed read must not end with 1, or a script would take it for two sides that differ. It keeps
// the exit code 4 that other commands give when no ESC answers.
TEST(CliDiff, AnEscThatDoesNotAnswerIsNotADifference) {
    CliProcess p;
    p.Write("doc.json", p.Run({"--simulate", "2", "read", "--json"}).out);
    const ProcessResult silent =
        p.Run({"--simulate", "2", "--sim-fault", "no-esc", "diff", "esc", "{dir}/doc.json"});
    EXPECT_EQ(silent.exitCode, 4) << silent.err;
}

}  // namespace
}  // namespace quorvex::cli::testing
