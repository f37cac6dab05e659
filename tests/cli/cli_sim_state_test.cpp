// The simulated ESC kept between runs with --sim-state: what one process
// writes, restores or flashes shows in the next; unusable state files are
// refused and left alone; an ESC that stores a byte other than the one sent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_process.h"

namespace quorvex::cli::testing {
namespace {

using Json = nlohmann::json;

constexpr const char* kState = "{dir}/esc-state.json";

// A state document for kind with these parameter bytes.
std::string StateDoc(int kind, const Json& params, const char* extra = "") {
    // Builds the text by hand so that invalid documents can be made as well: params may be a
    // string instead of an array, and extra goes in as it stands before the closing brace, so it
    // has to start with a comma. StateDoc(5, {0, 0, 0, 0, 0x1C, 0xE0}) ends in
    // "esc_kind":5,"params":[0,0,0,0,28,224]}.
    return std::string(R"({"format":"quorvex-sim-state","version":1,"esc_kind":)") +
           std::to_string(kind) + R"(,"params":)" + params.dump() + extra + "}";
}

// The "parameters" entry of key in a read --json document.
Json Param(const Json& doc, const std::string& key) {
    for (const Json& p : doc["parameters"]) {
        if (p["key"] == key) return p;
    }
    // An absent key gives null, so comparing one of its fields with a number fails the
    // expectation.
    return {};
}

// Without withState the ESC is a fresh one of that kind, which is how the tests get the defaults
// to compare with. Output that is not JSON gives a discarded value rather than an exception. As
// the function returns a value, it can use EXPECT but not ASSERT.
Json ReadJson(const CliProcess& p, const std::string& kind, bool withState) {
    std::vector<std::string> args{"--simulate", kind};
    if (withState) args.insert(args.end(), {"--sim-state", kState});
    args.insert(args.end(), {"read", "--json"});
    const ProcessResult r = p.Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Json::parse(r.out, nullptr, false);
}

TEST(CliSimState, WriteThenReadInTwoProcesses) {
    CliProcess p;
    const Json fresh = ReadJson(p, "3", false);
    const int brake = Param(fresh, "brakeitems")["index"].get<int>();
    // Picks a value the ESC does not already have (1 becomes 2, anything else becomes 1), so a
    // write that does nothing cannot pass.
    const int wanted = brake == 1 ? 2 : 1;
    Json doc = fresh;
    for (Json& param : doc["parameters"]) {
        if (param["key"] == "brakeitems") {
            param["index"] = wanted;
            param.erase("value");  // the old item's text would contradict the new index
        }
    }
    p.Write("wanted.json", doc.dump());

    const ProcessResult write =
        p.Run({"--simulate", "3", "--sim-state", kState, "write", "--from", "{dir}/wanted.json"});
    ASSERT_EQ(write.exitCode, 0) << write.out << write.err;

    const Json later = ReadJson(p, "3", true);
    EXPECT_EQ(Param(later, "brakeitems")["index"], wanted);
    EXPECT_EQ(Param(later, "brakeitems")["raw"], wanted);
    // Nothing else moved, and a run without the state still starts fresh.
    for (const Json& param : later["parameters"]) {
        if (param["key"] != "brakeitems") {
            EXPECT_EQ(param, Param(fresh, param["key"].get<std::string>()));
        }
    }
    EXPECT_EQ(ReadJson(p, "3", false), fresh);

    // The file is read directly as well: the checks before went through the program, which could
    // misplace a byte in the same way when reading and writing.
    const Json state = Json::parse(p.Read("esc-state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object()) << p.Read("esc-state.json");
    EXPECT_EQ(state["esc_kind"], 3);
    ASSERT_EQ(state["params"].size(), 14u);
    EXPECT_EQ(state["params"][3], wanted);  // brake is reply byte 3 of a turbo car ESC
}

// Writes that do not touch the speed leave its ratio bytes as they were, and
// a document of the read writes back the very bytes read.
TEST(CliSimState, UntouchedValuesKeepTheirBytesAcrossWrites) {
    CliProcess p;
    // Nine single-byte parameters, then the two speed bytes at the end, both 0x0C.
    p.Write("esc-state.json", StateDoc(1, {0, 1, 0, 0, 3, 1, 1, 1, 1, 0x0C, 0x0C}));
    const ProcessResult speed =
        p.Run({"--simulate", "1", "--sim-state", kState, "write", "speed=3000"});
    ASSERT_EQ(speed.exitCode, 0) << speed.out << speed.err;
    const Json typed = ReadJson(p, "1", true);
    // The two bytes hold a ratio, so 3000 is not met exactly and reads back as 2985. Deriving the
    // bytes anew from a shown value could move them, which is why writes of other parameters have
    // to leave them alone.
    EXPECT_EQ(typed["speed"]["value"], 2985);
    // Three writes in a row, so that a small drift per write would add up and show.
    for (const char* brake : {"brakeitems=1", "brakeitems=0", "brakeitems=1"}) {
        const ProcessResult write =
            p.Run({"--simulate", "1", "--sim-state", kState, "write", brake});
        ASSERT_EQ(write.exitCode, 0) << write.out << write.err;
    }
    const Json after = ReadJson(p, "1", true);
    EXPECT_EQ(after["speed"], typed["speed"]);
    // The drag brake byte 0 (shown as its first item, written as 1) stayed 0.
    EXPECT_EQ(Param(after, "dragbrakeitems")["raw"], 0);

    p.Write("backup.json", after.dump());
    // Puts the ESC in a state other than the backup's: byte 3 is 4, where it was 0 at the start.
    // Writing the backup then has something to change.
    p.Write("esc-state.json", StateDoc(1, {0, 1, 0, 4, 3, 1, 1, 1, 1, 0x0C, 0x0C}));
    const ProcessResult back =
        p.Run({"--simulate", "1", "--sim-state", kState, "write", "--from", "{dir}/backup.json"});
    ASSERT_EQ(back.exitCode, 0) << back.out << back.err;
    const Json state = Json::parse(p.Read("esc-state.json"), nullptr, false);
    // Rebuilds the stored order from the document: the raw byte of each listed parameter, then the
    // two speed bytes, 11 in all. Comparing bytes and not shown values catches a byte replaced by
    // another with the same meaning, such as drag brake 0 turned into 1.
    std::vector<int> bytes;
    for (const Json& param : after["parameters"]) bytes.push_back(param["raw"].get<int>());
    bytes.push_back(after["speed"]["raw"][0].get<int>());
    bytes.push_back(after["speed"]["raw"][1].get<int>());
    EXPECT_EQ(state["params"], Json(bytes));
}

TEST(CliSimState, RestoreThenReadShowsTheDefaults) {
    CliProcess p;
    const Json defaults = ReadJson(p, "5", false);
    p.Write("esc-state.json", StateDoc(5, {0, 0, 0, 0, 0x1C, 0xE0}));
    const Json loaded = ReadJson(p, "5", true);
    // Both end points fit 1000 + 4 * byte: 0x1C is 28 and gives 1112, 0xE0 is 224 and gives 1896.
    EXPECT_EQ(loaded["low_end_point"]["value"], 1112);  // byte 0x1C
    EXPECT_EQ(loaded["high_end_point"]["value"], 1896);  // byte 0xE0
    // Makes sure the loaded state is not the default one; otherwise the comparison after restore
    // would prove nothing.
    EXPECT_NE(loaded["parameters"], defaults["parameters"]);

    const ProcessResult restore = p.Run({"--simulate", "5", "--sim-state", kState, "restore"});
    ASSERT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    const Json after = ReadJson(p, "5", true);
    EXPECT_EQ(after["parameters"], defaults["parameters"]);
    EXPECT_EQ(after["low_end_point"], defaults["low_end_point"]);
    EXPECT_EQ(after["high_end_point"], defaults["high_end_point"]);
}

TEST(CliSimState, FlashedVersionStaysInTheNextRun) {
    CliProcess p;
    std::string image(2000, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + 1);
    p.Write("fw.bin", image);
    const ProcessResult flash =
        p.Run({"--simulate", "2", "--sim-state", kState, "flash", "--yes", "{dir}/fw.bin"});
    ASSERT_EQ(flash.exitCode, 0) << flash.out << flash.err;
    // A separate process that has not flashed anything, so the version it shows has to come from
    // the state file.
    const ProcessResult info = p.Run({"--simulate", "2", "--sim-state", kState, "info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("V1.06_120309"), std::string::npos) << info.out;
}

TEST(CliSimState, ClampedByteIsReportedAndKept) {
    CliProcess p;
    // Kind 3 keeps brake in reply byte 3; this ESC stores at most 2 there.
    const ProcessResult write = p.Run({"--simulate", "3", "--sim-state", kState, "--sim-fault",
                                       "clamp-byte=3:2", "write", "brakeitems=3"});
    // The command asks for 3, the ESC keeps min(3, 2) = 2, and the read-back finds the difference.
    // Code 6 stands for a write that was sent but not stored as sent.
    EXPECT_EQ(write.exitCode, 6) << write.out << write.err;
    EXPECT_NE(write.err.find("did not store brakeitems as sent"), std::string::npos) << write.err;
    EXPECT_NE(write.err.find("sent 0x03, read back 0x02"), std::string::npos) << write.err;
    // Only the clamped parameter is named.
    EXPECT_EQ(write.err.find("did not store"), write.err.rfind("did not store")) << write.err;
    EXPECT_EQ(Param(ReadJson(p, "3", true), "brakeitems")["raw"], 2);
}

struct BadState {
    const char* name;
    std::string content;
    std::vector<std::string> args;  // after the global options, default "read"
    int exitCode;
    std::string errHas;
};

// The runs use kind 3, which stores 14 bytes. OtherKind has the 11 bytes that suit kind 2, so the
// kind is what is refused; TooFewBytes has 11 under kind 3, so there it is the count. 400 and -1
// lie outside 0 to 255, and the firmware list has 2 entries where 5 are needed.
const BadState kBadStates[] = {
    {"Garbage", "\x01\x02garbage", {}, 2, "not a JSON document"},
    {"Empty", "", {}, 2, "not a JSON document"},
    {"JsonArray", "[1,2,3]", {}, 2, "not a JSON document"},
    {"OtherFormat", R"({"format":"quorvex-params","version":1})", {}, 2, "quorvex-sim-state"},
    {"OtherKind", StateDoc(2, Json::array({3, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1})), {}, 2,
     "kind 2, not of kind 3"},
    {"TooFewBytes", StateDoc(3, Json::array({6, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1})), {}, 2,
     "stores 14 parameter bytes, the file holds 11"},
    {"TooManyBytes", StateDoc(3, Json(std::vector<int>(15, 1))), {}, 2, "the file holds 15"},
    {"ByteOutOfRange", StateDoc(3, Json::array({6, 2, 1, 400, 0, 2, 4, 1, 0, 2, 1, 4, 5, 4})), {},
     2, "array of bytes"},
    {"NegativeByte", StateDoc(3, Json::array({6, 2, 1, -1, 0, 2, 4, 1, 0, 2, 1, 4, 5, 4})), {}, 2,
     "array of bytes"},
    {"ParamsNotArray", StateDoc(3, "0602"), {}, 2, "array of bytes"},
    {"ShortFirmware",
     StateDoc(3, Json::array({6, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1, 4, 5, 4}), R"(,"firmware":[1,6])"),
     {}, 2, "5 bytes"},
    {"RefusedBeforeTheCommand", "garbage", {"write", "brakeitems=1"}, 2, "cannot be used"},
};

class CliBadSimState : public ::testing::TestWithParam<BadState> {};

TEST_P(CliBadSimState, IsRefusedAndLeftAsItWas) {
    const BadState& c = GetParam();
    CliProcess p;
    p.Write("esc-state.json", c.content);
    std::vector<std::string> args{"--simulate", "3", "--sim-state", kState};
    // An empty args stands for read. The last case uses write instead, to show that the state is
    // checked before a command that would change the ESC.
    const std::vector<std::string> command = c.args.empty() ? std::vector<std::string>{"read"} : c.args;
    args.insert(args.end(), command.begin(), command.end());
    const ProcessResult r = p.Run(args);
    SCOPED_TRACE("stdout:\n" + r.out + "\nstderr:\n" + r.err);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find("simulator state"), std::string::npos);
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.errHas;
    EXPECT_TRUE(r.out.empty());  // nothing was read or sent
    // The path may name some other file by mistake, so a refused file has to keep its content byte
    // for byte.
    EXPECT_EQ(p.Read("esc-state.json"), c.content);
}

INSTANTIATE_TEST_SUITE_P(Files, CliBadSimState, ::testing::ValuesIn(kBadStates),
                         [](const ::testing::TestParamInfo<BadState>& i) { return i.param.name; });

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string errHas;
};

// A missing folder gives 1 and not 2: a state file that does not exist yet is normal and the run
// starts fresh, so the trouble shows when the state is to be saved. clamp-byte takes index:max,
// and max has to fit a byte, so 256 is refused, as is an index of -1.
const OptionCase kOptionCases[] = {
    {"StateWithoutSimulate", {"--sim-state", kState, "read"}, 2, "--sim-state needs --simulate"},
    {"StateIsAFolder", {"--simulate", "3", "--sim-state", "{dir}", "read"}, 2, "not a readable file"},
    {"StateFolderMissing", {"--simulate", "3", "--sim-state", "{dir}/none/s.json", "read"}, 1,
     "was not saved"},
    {"ClampWithoutMax", {"--simulate", "3", "--sim-fault", "clamp-byte=3", "read"}, 2, "clamp-byte"},
    {"ClampMaxAboveByte", {"--simulate", "3", "--sim-fault", "clamp-byte=3:256", "read"}, 2,
     "clamp-byte"},
    {"ClampNegativeIndex", {"--simulate", "3", "--sim-fault", "clamp-byte=-1:2", "read"}, 2,
     "clamp-byte"},
};

class CliSimStateOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CliSimStateOption, ExitCodeAndReason) {
    const OptionCase& c = GetParam();
    CliProcess p;
    const ProcessResult r = p.Run(c.args);
    SCOPED_TRACE("stdout:\n" + r.out + "\nstderr:\n" + r.err);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.errHas;
}

INSTANTIATE_TEST_SUITE_P(Options, CliSimStateOption, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& i) { return i.param.name; });

}  // namespace
}  // namespace quorvex::cli::testing
