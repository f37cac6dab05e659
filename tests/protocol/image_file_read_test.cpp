// An image file as the update and `flash` read it: every byte up to the
// length the update can carry, and a refusal for anything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/frames.h"
#include "protocol/firmware_image.h"
#include "support/firmware_like.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

// Writes files of chosen sizes to a temporary folder, reads each back through ReadImageFile and
// checks both the result and the output vector. The sizes sit at the limits: 0 is Empty, 1 and
// kMaxImageLength are Ok, one byte more is TooLarge. A second test does the same with paths that
// name no regular file.
TEST(ImageFileRead, EveryByteUpToTheLargestImage) {
    const struct {
        std::size_t size;
        ImageRead read;
    } cases[] = {
        {0, ImageRead::Empty},
        {1, ImageRead::Ok},
        {4097, ImageRead::Ok},
        {kMaxImageLength, ImageRead::Ok},
        {kMaxImageLength + 1, ImageRead::TooLarge},
        {200000, ImageRead::TooLarge},
    };
    test::TempFolder folder;
    const std::string path = folder.File("fw.hgm");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        const std::string file = test::FirmwareLikeImage(c.size);
        test::WriteBytes(path, file);
        // Starts with stale bytes, so a refusal has to clear the vector and a success has to
        // replace them: size 1 must give one byte, not four.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadImageFile(path, bytes), c.read);
        if (c.read == ImageRead::Ok) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file);
        } else {
            EXPECT_TRUE(bytes.empty());
        }
    }
}

TEST(ImageFileRead, WhatIsNoRegularFileIsUnreadable) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.File("folder"));
    for (const std::string& path : {std::string(), folder.File("missing.hgm"), folder.File("folder")}) {
        SCOPED_TRACE(path);
        std::vector<std::uint8_t> bytes{1};
        EXPECT_EQ(ReadImageFile(path, bytes), ImageRead::Unreadable);
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
}  // namespace quorvex
