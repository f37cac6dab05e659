// The parameter document read and written: files as they lie on users'
// disks come back byte for byte, the members "update" and "history" included.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/param_document.h"
#include "i18n/language_file.h"

namespace quorvex::test {
namespace {

// A history entry of an air ESC as read --json, the history and the update
// backups have written it.
const char* const kAirHistoryEntry = R"({
  "format": "quorvex-params",
  "version": 1,
  "tool_version": "0.1.0",
  "esc_kind": 1,
  "esc_kind_name": "air",
  "esc_version": "V1.2",
  "link_version": "L3",
  "parameters": [
    {
      "key": "brakeitems",
      "name": "brake",
      "label": "1.Brake",
      "index": 0,
      "value": "Off",
      "raw": 0
    },
    {
      "key": "dragbrakeitems",
      "name": "drag-brake",
      "label": "4.Drag \"Brake\"",
      "index": -1,
      "value": "",
      "raw": 200
    }
  ],
  "speed": {
    "name": "speed",
    "label": "Speed",
    "value": 3328,
    "max": 4160,
    "raw": [
      12,
      12
    ]
  },
  "history": {
    "command": "write",
    "time": "2026-12-16 07:30:05",
    "reply": [
      0,
      1,
      0,
      200,
      3,
      1,
      1,
      1,
      1,
      12,
      12
    ]
  }
}
)";

// A backup of an ESC of a kind without known parameters.
const char* const kUnknownKindBackup = R"({
  "format": "quorvex-params",
  "version": 1,
  "tool_version": "0.1.0",
  "esc_kind": 9,
  "esc_kind_name": "unknown",
  "esc_version": "",
  "link_version": "",
  "parameters": [],
  "reply": [
    1,
    2,
    3
  ],
  "update": {
    "completed": false,
    "reply": [
      1,
      2,
      3
    ]
  }
}
)";

// A backup that records the set after its update and its write-back.
const char* const kRecordedBackup = R"({
  "format": "quorvex-params",
  "version": 1,
  "tool_version": "0.1.0",
  "esc_kind": 9,
  "esc_kind_name": "unknown",
  "esc_version": "V1",
  "link_version": "",
  "parameters": [],
  "reply": [
    1,
    2,
    3
  ],
  "update": {
    "completed": true,
    "reply": [
      1,
      2,
      3
    ],
    "time_utc": "2026-12-31T02:00:00Z",
    "after": [
      4,
      5,
      6
    ],
    "after_version": "V2",
    "written_back": "2026-12-31T02:01:00Z"
  }
}
)";

// A note of a write whose set could not be kept: no reply, the set after.
const char* const kUnkeptNote = R"({
  "format": "quorvex-params",
  "version": 1,
  "tool_version": "0.1.0",
  "esc_kind": 9,
  "esc_kind_name": "unknown",
  "esc_version": "V1",
  "link_version": "",
  "parameters": [],
  "reply": [
    4,
    5,
    6
  ],
  "history": {
    "command": "write",
    "time": "2026-12-31 03:00:00",
    "before_kept": false,
    "time_utc": "2026-12-31T02:00:00Z",
    "after": [
      4,
      5,
      6
    ]
  }
}
)";

struct RoundTripCase {
    const char* name;
    const char* text;
};

class DocumentRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DocumentRoundTrip, ReadAndWrittenAgainIsTheSameFile) {
    ParamDocument doc;
    std::string error;
    ASSERT_TRUE(ParseParamDocument(GetParam().text, doc, error)) << error;
    EXPECT_EQ(DocumentText(doc), GetParam().text);
}

const RoundTripCase kRoundTrips[] = {
    {"HistoryEntry", kAirHistoryEntry},
    {"UnknownKindBackup", kUnknownKindBackup},
    {"RecordedBackup", kRecordedBackup},
    {"UnkeptNote", kUnkeptNote},
};
INSTANTIATE_TEST_SUITE_P(Files, DocumentRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& i) { return std::string(i.param.name); });

// Files as the previous version of the tool wrote them: read --json of a
// multirotor and of a kind it does not know, a history entry of an air ESC
// (speed with its maximum), the backup of a completed update of a turbo car.
class DocumentOnDisk : public ::testing::TestWithParam<const char*> {};

TEST_P(DocumentOnDisk, ReadsAndWritesBackByteForByte) {
    const std::string path =
        std::string(QUORVEX_SOURCE_DIR) + "/tests/files/documents/" + GetParam();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << path;
    ParamDocument doc;
    std::string error;
    ASSERT_TRUE(ReadParamDocument(path, doc, error)) << error;
    EXPECT_EQ(DocumentText(doc), text.str());
    std::vector<std::uint8_t> reply;
    EXPECT_TRUE(DocumentReply(doc, reply));
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentOnDisk,
                         ::testing::Values("multi_read.json", "unknown_read.json",
                                           "air_history_entry.json", "turbo_update_backup.json"),
                         [](const auto& i) {
                             std::string name = i.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(ParamDocument, RecordsAndEntriesAreRead) {
    ParamDocument doc;
    std::string error;
    ASSERT_TRUE(ParseParamDocument(kAirHistoryEntry, doc, error)) << error;
    EXPECT_EQ(doc.kind, 1);
    EXPECT_EQ(doc.escVersion, "V1.2");
    ASSERT_TRUE(doc.history);
    EXPECT_FALSE(doc.update);
    EXPECT_EQ(doc.history->command, "write");
    EXPECT_EQ(doc.history->time, "2026-12-16 07:30:05");
    ASSERT_EQ(doc.entries.size(), 3u);
    EXPECT_EQ(doc.entries[1].key, "dragbrakeitems");
    EXPECT_EQ(doc.entries[1].index, std::optional<int>(-1));
    EXPECT_EQ(doc.entries[1].raw, std::vector<std::uint8_t>{200});
    EXPECT_TRUE(doc.entries[2].field);
    EXPECT_EQ(doc.entries[2].max, std::optional<std::int32_t>(4160));
    std::vector<std::uint8_t> reply;
    ASSERT_TRUE(DocumentReply(doc, reply));
    EXPECT_EQ(reply, doc.history->reply);

    ASSERT_TRUE(ParseParamDocument(kUnknownKindBackup, doc, error)) << error;
    ASSERT_TRUE(doc.update);
    EXPECT_FALSE(doc.update->completed);
    ASSERT_TRUE(DocumentReply(doc, reply));
    EXPECT_EQ(reply, (std::vector<std::uint8_t>{1, 2, 3}));
}

// The set of a read, written and read again, holds every reply byte in its
// entries: read --json output is whole without a record.
TEST(ParamDocument, ADocumentOfAReadHoldsEveryByte) {
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const std::vector<std::vector<std::uint8_t>> replies = {
        {},
        {0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12},
        {3, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1},
        {6, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1, 4, 5, 4},
        {0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12, 0},
        {3, 1, 1, 1, 25, 228},
        {9, 8, 7}};
    for (std::uint8_t kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(int(kind));
        const ParamSet set = DecodeParamSet(language, kind, replies[kind], 4160);
        ParamDocument doc;
        std::string error;
        ASSERT_TRUE(ParseParamDocument(ParamDocumentText(set), doc, error)) << error;
        std::vector<std::uint8_t> reply;
        ASSERT_TRUE(DocumentReply(doc, reply));
        EXPECT_EQ(reply, replies[kind]);
    }
}

TEST(ParamDocument, MalformedRecordsAreRefused) {
    const std::string head =
        R"({"format":"quorvex-params","version":1,"esc_kind":2,"parameters":[])";
    for (const char* tail : {R"(,"update":[]})", R"(,"update":{"completed":"yes"}})",
                             R"(,"history":{"reply":[1,300]}})", R"(,"history":{"reply":7}})",
                             R"(,"reply":"none"})"}) {
        SCOPED_TRACE(tail);
        ParamDocument doc;
        std::string error;
        EXPECT_FALSE(ParseParamDocument(head + tail, doc, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace quorvex::test
