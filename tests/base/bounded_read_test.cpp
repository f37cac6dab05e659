// ReadRegularFile: regular files up to a limit, and a clear refusal of
// everything else.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/bounded_read.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::TempFolder;
using test::WriteBytes;

// The limit is inclusive: 15 bytes pass a limit of 15 and 16 do not. A limit of 0 still accepts an
// empty file, so Ok with no bytes is a valid result.
TEST(BoundedRead, RegularFilesUpToTheLimit) {
    const struct {
        std::size_t size;
        std::size_t maxBytes;
        FileReadStatus status;
    } cases[] = {
        {0, 0, FileReadStatus::Ok},          {0, 15, FileReadStatus::Ok},
        {15, 15, FileReadStatus::Ok},        {16, 15, FileReadStatus::TooLarge},
        {1, 0, FileReadStatus::TooLarge},    {100000, 15, FileReadStatus::TooLarge},
        {100000, 100000, FileReadStatus::Ok},
    };
    TempFolder folder;
    const std::string path = folder.File("data.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.maxBytes));
        std::string content(c.size, '\0');
        // Seven is odd, so the pattern runs through all 256 byte values before it repeats. The
        // large file therefore holds zero bytes and line-end characters, and a read that stops at
        // a zero or translates line ends would not match.
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
        WriteBytes(path, content);
        std::string bytes = "stale";
        const FileReadResult read = ReadRegularFile(path, c.maxBytes, bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.reason.empty(), read.ok());
        // A file that is too large must leave the buffer alone, not hand over its first maxBytes
        // bytes.
        EXPECT_EQ(bytes, read.ok() ? content : "stale");
    }
}

TEST(BoundedRead, MissingFilesFoldersAndNonAsciiNames) {
    TempFolder folder;
    WriteBytes(folder.File("参数.cfg"), "content");
    // The file with the Chinese name serves twice: it is read itself, and it stands as the parent
    // in a path that cannot exist, which must give NotFound like a plain missing file.
    const struct {
        const char* name;
        std::string path;
        FileReadStatus status;
    } cases[] = {
        {"Chinese name", folder.File("参数.cfg"), FileReadStatus::Ok},
        {"missing", folder.File("absent.cfg"), FileReadStatus::NotFound},
        {"below a regular file", folder.File("参数.cfg/x"), FileReadStatus::NotFound},
        {"empty name", "", FileReadStatus::NotFound},
        {"folder", folder.Path(), FileReadStatus::NotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "stale";
        const FileReadResult read = ReadRegularFile(c.path, 1024, bytes);
        EXPECT_EQ(read.status, c.status) << read.reason;
        EXPECT_EQ(bytes, read.ok() ? "content" : "stale");
    }
}

}  // namespace
}  // namespace quorvex
