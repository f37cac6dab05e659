// One document, one result: the same parameter document files written by
// every path that takes one (write --from, apply, each with --each, undo,
// flash --restore-from, and the session's writes the window uses for Apply
// Set and the history), each against a simulated car ESC holding its
// defaults, must send the same parameter frame, or all refuse it and send
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "base/file_path.h"
#include "files/param_document.h"
#include "files/settings_history.h"
#include "i18n/language_file.h"
#include "protocol/session.h"
#include "support/session_harness.h"
#include "tests/cli/cli_process.h"
#include "support/firmware_like.h"

namespace quorvex::cli::testing {
namespace {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBrakeByte = 3;
// The set the documents were read from: the car defaults with brake at 25 %.
const Bytes kRead = {3, 2, 1, 1, 0, 2, 4, 1, 0, 2, 1};

Bytes WithBrake(std::uint8_t brake) {
    Bytes reply = kRead;
    reply[kBrakeByte] = brake;
    return reply;
}

Bytes Frame(const Bytes& reply) {
    Bytes frame{0xF2};
    frame.insert(frame.end(), reply.begin(), reply.end());
    frame.push_back(0xD1);
    return frame;
}

// The document of kRead, as read --json writes it, or as the history keeps it.
Json ReadDocument(bool history) {
    quorvex::LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const ParamSet set = DecodeParamSet(language, 2, kRead, 4160);
    // Kept before a write that left the ESC at its defaults, as it is when
    // the entry is written back: the ESC is the entry's.
    HistoryRecord record;
    record.command = "write";
    record.reply = kRead;
    record.timeUtc = "2026-12-16T07:30:05Z";
    record.sent = WithBrake(4);
    record.after = WithBrake(4);
    const std::string text = history ? ParamDocumentText(set, record) : ParamDocumentText(set);
    return Json::parse(text);
}

Json& Brake(Json& doc) {
    for (Json& p : doc["parameters"])
        if (p["name"] == "brake") return p;
    throw std::runtime_error("no brake entry");
}

struct DocumentCase {
    const char* name;
    bool history;                     // with the member "history"
    std::function<void(Json&)> edit;  // what the user changed
    std::optional<Bytes> sent;        // the parameter bytes every path sends; none: all refuse
};

const DocumentCase kCases[] = {
    {"AsRead", false, [](Json&) {}, WithBrake(1)},
    {"IndexAndValueEdited", false,
     [](Json& d) {
         Brake(d)["index"] = 6;
         Brake(d)["value"] = "87.5%";
     },
     WithBrake(6)},
    {"IndexEditedValueLeftOut", false,
     [](Json& d) {
         Brake(d)["index"] = 6;
         Brake(d).erase("value");
     },
     WithBrake(6)},
    {"ValueEditedIndexLeftOut", false,
     [](Json& d) {
         Brake(d).erase("index");
         Brake(d)["value"] = "87.5%";
     },
     WithBrake(6)},
    {"IndexAndValueDisagree", false, [](Json& d) { Brake(d)["index"] = 6; }, std::nullopt},
    {"HistoryEntryEdited", true,
     [](Json& d) {
         Brake(d)["index"] = 6;
         Brake(d)["value"] = "87.5%";
     },
     WithBrake(6)},
    {"HistoryEntryAsKept", true, [](Json&) {}, WithBrake(1)},
    {"RawDisagreesWithTheKeptReply", true, [](Json& d) { Brake(d)["raw"] = 6; }, std::nullopt},
    {"IndexOutOfTheList", false,
     [](Json& d) {
         Brake(d)["index"] = 9;
         Brake(d).erase("value");
     },
     std::nullopt},
};

// The parameter frames of kind 2 a --trace run sent.
std::vector<Bytes> TracedParamFrames(const std::string& trace) {
    std::vector<Bytes> frames;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t arrow = line.find("] -> ");
        if (arrow == std::string::npos) continue;
        std::istringstream hex(line.substr(arrow + 5));
        Bytes frame;
        unsigned value = 0;
        while (hex >> std::hex >> value) frame.push_back(static_cast<std::uint8_t>(value));
        if (frame.size() == 13 && frame.front() == 0xF2 && frame.back() == 0xD1)
            frames.push_back(frame);
    }
    return frames;
}

struct PathResult {
    bool accepted = false;
    std::vector<Bytes> frames;
    std::string said;
};

// A command line with the document in place: args after "--simulate 2 --trace".
PathResult RunCli(const std::string& text, const std::string& place,
                  std::vector<std::string> args) {
    CliProcess p;
    const std::filesystem::path file = PathFromUtf8(p.Dir() + "/" + place);
    std::filesystem::create_directories(file.parent_path());
    p.Write(place, text);
    p.Write("fw.bin", test::FirmwareLikeImage(2000));
    args.insert(args.begin(), {"--simulate", "2", "--trace"});
    const ProcessResult r = p.Run(args);
    return {r.exitCode == 0, TracedParamFrames(r.err), r.out + r.err};
}

// A write of the session the window starts, with the document at path.
PathResult RunSession(
    const std::string& text,
    const std::function<CommandResult(test::SessionHarness&, const std::string&)>& start) {
    test::SessionHarness h(test::EscWithKind(2));
    if (!h.Connect()) return {false, {}, "no connection"};
    // Where the history keeps its entries: the window writes back only those.
    std::filesystem::create_directories(PathFromUtf8(HistoryFolder()));
    const std::string path = Utf8FromPath(PathFromUtf8(HistoryFolder()) / "esc-kind2-n000001.json");
    std::ofstream(PathFromUtf8(path), std::ios::binary) << text;
    const CommandResult result = start(h, path);
    if (result == CommandResult::Started)
        h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; });
    std::string said;
    for (const auto& m : h.host.messages) said += m.text + "\n";
    return {result == CommandResult::Started, h.box.EscState().paramWrites, said};
}

struct Path {
    const char* name;
    std::function<PathResult(const std::string&)> run;
};

const Path kPaths[] = {
    {"write --from",
     [](const std::string& t) {
         return RunCli(t, "doc.json", {"write", "--from", "{dir}/doc.json"});
     }},
    {"apply",
     [](const std::string& t) {
         return RunCli(t, "xdg/quorvex/sets/doc.json", {"apply", "doc"});
     }},
    {"apply --each",
     [](const std::string& t) {
         return RunCli(t, "xdg/quorvex/sets/doc.json", {"apply", "doc", "--each", "--count", "1"});
     }},
    {"write --from --each",
     [](const std::string& t) {
         return RunCli(t, "doc.json",
                       {"write", "--from", "{dir}/doc.json", "--each", "--count", "1"});
     }},
    {"undo",
     [](const std::string& t) {
         // Forced: a plain document among the entries records no set after a write.
         return RunCli(t, "xdg/quorvex/history/esc-kind2-20261216-073005.json", {"undo", "--force"});
     }},
    {"flash --restore-from",
     [](const std::string& t) {
         return RunCli(t, "doc.json",
                       {"flash", "--yes", "--restore-from", "{dir}/doc.json", "{dir}/fw.bin"});
     }},
    {"window: Apply Set",
     [](const std::string& t) {
         return RunSession(t, [](test::SessionHarness& h, const std::string& path) {
             ParamDocument doc;
             std::string error;
             if (!ReadParamDocument(path, doc, error)) return CommandResult::DocumentRefused;
             return h.session.SendDocument(doc);
         });
     }},
    {"window: history write-back",
     [](const std::string& t) {
         return RunSession(t, [](test::SessionHarness& h, const std::string& path) {
             h.host.SetAnswer(Question::WriteBackUnproven, true);  // as for undo --force
             return h.session.RestoreHistoryEntry(path);
         });
     }},
};

class DocumentPaths : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentPaths, EveryPathSendsTheSameFrame) {
    const DocumentCase& c = GetParam();
    Json doc = ReadDocument(c.history);
    c.edit(doc);
    const std::string text = doc.dump(2) + "\n";
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        const PathResult r = path.run(text);
        if (!c.sent) {
            EXPECT_FALSE(r.accepted) << r.said;
            EXPECT_TRUE(r.frames.empty());
            // Refused before anything else went out: no firmware either.
            EXPECT_EQ(r.said.find("Sending "), std::string::npos) << r.said;
            continue;
        }
        EXPECT_TRUE(r.accepted) << r.said;
        ASSERT_EQ(r.frames.size(), 1u) << r.said;
        EXPECT_EQ(r.frames[0], Frame(*c.sent));
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentPaths, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quorvex::cli::testing
