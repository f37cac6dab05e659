/*
 * Drives a ConsoleHost that writes to a string stream, to check that quiet mode stops the printing
 * but not the recording of messages, and that file requests are logged whether or not an answer
 * was queued.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/console_host.h"

namespace quorvex::cli {
namespace {

TEST(ConsoleHost, MessagesGoToStandardErrorAndAreRecorded) {
    std::ostringstream err;
    ConsoleHost host(err);
    host.ShowMessage("File Error!", MessageIcon::None);
    host.ShowMessage("Not saved.\nDisk full.", MessageIcon::Exclamation);
    host.SetQuiet(true);
    host.ShowMessage("quiet one", MessageIcon::Exclamation);
    // A line break inside a message becomes a space, so each message takes one line.
    EXPECT_EQ(err.str(), "quorvex-cli: File Error!\nquorvex-cli: Not saved. Disk full.\n");
    EXPECT_EQ(host.Messages().size(), 3u);
    EXPECT_EQ(host.MessagesSince(2), std::vector<std::string>{"quiet one"});
    // A start past the end gives an empty list.
    EXPECT_TRUE(host.MessagesSince(5).empty());
}

TEST(ConsoleHost, FileDialogsTakeQueuedAnswersThenCancel) {
    std::ostringstream err;
    ConsoleHost host(err);
    host.QueueFilePath("/tmp/a.cfg");
    FileDialogRequest save;
    save.save = true;
    EXPECT_EQ(host.AskFilePath(save), std::optional<std::string>("/tmp/a.cfg"));
    EXPECT_EQ(host.AskFilePath(FileDialogRequest{}), std::nullopt);
    ASSERT_EQ(host.FileRequests().size(), 2u);
    EXPECT_TRUE(host.FileRequests()[0].save);
}

}  // namespace
}  // namespace quorvex::cli
