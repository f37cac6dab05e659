/*
 * Drives a ConsoleHost by hand with numbered requests and checks both of its outputs: the text on
 * the stream it was given and the replies it sends back through HostAnswers. Answers takes those
 * replies and records each with its request id, so a reply to the wrong request shows up. Each
 * test passes it to AnswerTo before the first request. Expectations follow with no wait, so the
 * host has to reply within the request call itself.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/console_host.h"

namespace quorvex::cli {
namespace {

// What the host answered, and to which request.
struct Answers final : HostAnswers {
    bool MessageClosed(RequestId id) override {
        closed.push_back(id);
        return true;
    }
    bool Answer(RequestId id, bool yes) override {
        answered.emplace_back(id, yes);
        return true;
    }
    bool FileChosen(RequestId id, std::optional<std::string> path) override {
        chosen.emplace_back(id, std::move(path));
        return true;
    }
    std::vector<RequestId> closed;
    std::vector<std::pair<RequestId, bool>> answered;
    std::vector<std::pair<RequestId, std::optional<std::string>>> chosen;
};

TEST(ConsoleHost, MessagesGoToStandardErrorAreRecordedAndClosedAtOnce) {
    std::ostringstream err;
    ConsoleHost host(err);
    Answers answers;
    host.AnswerTo(&answers);
    host.MessageRequested({1, "File Error!", MessageIcon::None});
    // The line break inside the text comes out as a space, which keeps one message to one line of
    // output.
    host.MessageRequested({2, "Not saved.\nDisk full.", MessageIcon::Exclamation});
    host.SetQuiet(true);
    // Quiet mode only silences the stream: this message must still be recorded and closed, or its
    // request would stay open.
    host.MessageRequested({3, "quiet one", MessageIcon::Exclamation});
    EXPECT_EQ(err.str(), "quorvex-cli: File Error!\nquorvex-cli: Not saved. Disk full.\n");
    EXPECT_EQ(host.Messages().size(), 3u);
    // The argument is a count of messages to skip: 2 of 3 leaves the last, and 5 is past the end
    // and gives an empty list.
    EXPECT_EQ(host.MessagesSince(2), std::vector<std::string>{"quiet one"});
    EXPECT_TRUE(host.MessagesSince(5).empty());
    EXPECT_EQ(answers.closed, (std::vector<RequestId>{1, 2, 3}));
}

TEST(ConsoleHost, FileDialogsTakeQueuedAnswersThenCancel) {
    std::ostringstream err;
    ConsoleHost host(err);
    Answers answers;
    host.AnswerTo(&answers);
    host.QueueFilePath("/tmp/a.cfg");
    FileDialogRequest save;
    save.save = true;
    host.FileRequested({7, save});
    // The one queued path went to request 7, so this request finds none and gets an empty
    // optional, which means cancelled.
    host.FileRequested({8, FileDialogRequest{}});
    ASSERT_EQ(answers.chosen.size(), 2u);
    EXPECT_EQ(answers.chosen[0], std::make_pair(RequestId{7}, std::optional<std::string>("/tmp/a.cfg")));
    EXPECT_EQ(answers.chosen[1], std::make_pair(RequestId{8}, std::optional<std::string>()));
    ASSERT_EQ(host.FileRequests().size(), 2u);
    EXPECT_TRUE(host.FileRequests()[0].save);
}

TEST(ConsoleHost, QuestionsTakeTheCommandsAnswerElseNo) {
    std::ostringstream err;
    ConsoleHost host(err);
    Answers answers;
    host.AnswerTo(&answers);
    host.SetAnswer(Question::UpdateWithoutBackup, true);
    host.QuestionAsked({4, Question::UpdateWithoutBackup, "go on?"});
    host.QuestionAsked({5, Question::RestoreSettings, "write back?"});
    EXPECT_EQ(answers.answered, (std::vector<std::pair<RequestId, bool>>{{4, true}, {5, false}}));
    EXPECT_EQ(host.LastQuestionText(), "write back?");
}

}  // namespace
}  // namespace quorvex::cli
