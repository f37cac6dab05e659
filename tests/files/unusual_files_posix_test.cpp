// The parameter file reader and the whole-file reader given a named pipe, an
// endless device or a link: a prompt refusal or the linked file, never a hang.
#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "files/param_file.h"
#include "files/unusual_files.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::TempFolder;
using test::WriteBytes;

const std::string kFifteen = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";

struct Named {
    const char* name;
    std::string path;
    bool regular;  // the reader sees kFifteen through it
};

// A folder with a 15-byte file, a named pipe and links to both.
class UnusualFiles : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(folder_.File("real.cfg"), kFifteen);
        fifo_ = test::MakeFifo(folder_.File("pipe.cfg"));
        named_ = {
            {"named pipe", fifo_, false},
            {"link to a named pipe", test::MakeSymlink("pipe.cfg", folder_.File("pipelink.cfg")), false},
            {"endless device", "/dev/zero", false},
            {"link to an endless device", test::MakeSymlink("/dev/zero", folder_.File("zero.cfg")), false},
            {"link to a regular file", test::MakeSymlink("real.cfg", folder_.File("link.cfg")), true},
        };
    }

    TempFolder folder_;
    std::string fifo_;
    std::vector<Named> named_;
};

TEST_F(UnusualFiles, ParamFileReader) {
    for (const Named& n : named_) {
        SCOPED_TRACE(n.name);
        ParamFile file;
        file.fill(0x77);
        const auto read = test::WithoutHanging(fifo_, [&] { return ReadParamFile(n.path, file); });
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, n.regular ? ParamFileRead::Ok : ParamFileRead::CannotOpen);
        EXPECT_EQ(std::string(file.begin(), file.end()), n.regular ? kFifteen : std::string(15, '\x77'));
    }
}

TEST_F(UnusualFiles, WholeFileReader) {
    for (const Named& n : named_) {
        SCOPED_TRACE(n.name);
        std::string bytes = "stale";
        const auto read = test::WithoutHanging(fifo_, [&] { return ReadWholeFile(n.path, bytes); });
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, n.regular);
        EXPECT_EQ(bytes, n.regular ? kFifteen : "stale");
    }
}

TEST_F(UnusualFiles, WholeFileReaderHonoursItsLimit) {
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeFile(folder_.File("real.cfg"), bytes, 14));
    EXPECT_EQ(bytes, "stale");
    EXPECT_TRUE(ReadWholeFile(folder_.File("real.cfg"), bytes, 15));
    EXPECT_EQ(bytes, kFifteen);
}

// Writing never replaces a pipe (nor, alike, a device such as /dev/null) by a
// regular file, neither named directly nor through a link.
TEST_F(UnusualFiles, WriterLeavesPipesInPlace) {
    for (const Named& n : named_) {
        // Never aimed at a real device, directly or through a link.
        if (std::string(n.name).find("pipe") == std::string::npos) continue;
        SCOPED_TRACE(n.name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(n.path, kFifteen, error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        struct stat st {};
        ASSERT_EQ(stat(fifo_.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(test::CountEntries(folder_.Path()), 5);  // nothing left beside them
    }
}

}  // namespace
}  // namespace quorvex
