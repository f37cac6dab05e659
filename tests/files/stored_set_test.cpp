// Parameter documents read for writing back: the time from the file name,
// the update record, and documents that are none or hold no whole reply.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "files/stored_set.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

const std::string kCarReply = "[2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1]";

std::string Backup(int kind, const char* update) {
    std::string doc = R"({"format": "quorvex-params", "version": 1, "esc_kind": )" +
                      std::to_string(kind) + R"(, "parameters": [])";
    if (update != nullptr) doc += std::string(R"(, "update": )") + update;
    return doc + "}\n";
}

const std::string kOpen = Backup(2, (R"({"completed": false, "reply": )" + kCarReply + "}").c_str());

TEST(StoredSet, TimeComesFromTheName) {
    TempFolder folder;
    std::ofstream(folder.File("esc-kind2-20261216-073005.json")) << kOpen;
    StoredSet backup;
    std::string error;
    ASSERT_TRUE(ReadStoredSet(folder.File("esc-kind2-20261216-073005.json"), backup, error)) << error;
    EXPECT_EQ(backup.time, "2026-12-16 07:30:05");
    EXPECT_EQ(backup.completed, std::optional<bool>(false));
}

TEST(StoredSet, DocumentWithoutEveryRawByteIsRefused) {
    // Without the update record the reply comes from the parameters' raw
    // bytes; a document that carries none of them holds no reply.
    TempFolder folder;
    StoredSet backup;
    std::string error;
    std::ofstream(folder.File("doc.json")) << Backup(2, nullptr);
    EXPECT_FALSE(ReadStoredSet(folder.File("doc.json"), backup, error));
    EXPECT_NE(error.find("every parameter byte"), std::string::npos) << error;
}

TEST(StoredSet, NotADocumentIsRefused) {
    TempFolder folder;
    StoredSet backup;
    std::string error;
    for (const char* text : {"", "[]", R"({"format": "other", "esc_kind": 2})",
                             R"({"format": "quorvex-params", "esc_kind": 300})",
                             "{\"format\": \"quorvex-params\", \"esc_kind\": 2, \"update\": {\"reply\": [1e3]}}"}) {
        std::ofstream(folder.File("x.json"), std::ios::trunc) << text;
        EXPECT_FALSE(ReadStoredSet(folder.File("x.json"), backup, error)) << text;
    }
}

}  // namespace
}  // namespace quorvex::test
