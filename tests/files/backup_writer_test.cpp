// The backup writers: the one the window uses writes on a thread of its own
// and hands out each save's outcome once; both replace files in place.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/file_path.h"
#include "files/backup_writer.h"
#include "files/update_backup.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

// Polls until the outcome is there; none after a generous while.
std::optional<BackupSaved> AwaitSave(BackupWriter& writer) {
    for (int i = 0; i < 2000; ++i) {
        if (std::optional<BackupSaved> saved = writer.Poll()) return saved;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

enum class Kind { Direct, Thread };

std::unique_ptr<BackupWriter> Make(Kind kind) {
    if (kind == Kind::Direct) return std::make_unique<DirectBackupWriter>();
    return std::make_unique<ThreadBackupWriter>();
}

class Writers : public ::testing::TestWithParam<Kind> {};

TEST_P(Writers, SavesOnceAndReportsTheFile) {
    if (!DataFolderFollowsEnvironment()) GTEST_SKIP() << "the data folder comes from the shell";
    TempFolder folder;
    SetEnvironment("XDG_DATA_HOME", folder.Path());
    std::unique_ptr<BackupWriter> writer = Make(GetParam());
    EXPECT_FALSE(writer->Poll().has_value());  // nothing saved yet
    writer->Save("{\"first\": 1}\n", 2);
    writer->Save("{\"second\": 2}\n", 2);  // the first is no longer asked about
    const std::optional<BackupSaved> saved = AwaitSave(*writer);
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(saved->ok) << saved->error;
    EXPECT_EQ(ReadBytes(saved->path), "{\"second\": 2}\n");
    EXPECT_FALSE(writer->Poll().has_value());  // handed out once
    writer.reset();  // waits for the superseded save as well
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(BackupFolder()))) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST_P(Writers, FailureComesWithItsReason) {
    if (!DataFolderFollowsEnvironment()) GTEST_SKIP() << "the data folder comes from the shell";
    TempFolder folder;
    WriteBytes(folder.File("blocked"), "x");  // a file where the data folder should be
    SetEnvironment("XDG_DATA_HOME", folder.File("blocked"));
    std::unique_ptr<BackupWriter> writer = Make(GetParam());
    writer->Save("{}\n", 1);
    const std::optional<BackupSaved> saved = AwaitSave(*writer);
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->ok);
    EXPECT_FALSE(saved->error.empty());
}

TEST_P(Writers, ReplaceIsDoneWhenTheWriterGoes) {
    TempFolder folder;
    const std::string path = folder.File("backup.json");
    WriteBytes(path, "old");
    {
        std::unique_ptr<BackupWriter> writer = Make(GetParam());
        writer->Replace(path, "new text");
    }
    EXPECT_EQ(ReadBytes(path), "new text");
}

// Saves and other writes in the order given, each after the one before, and
// Finish returns once all are done: a history entry's read-back never lands
// before the entry, nor two numbered entries at once.
TEST_P(Writers, WritesRunOneAfterAnotherInTheOrderGiven) {
    std::mutex mutex;
    std::vector<int> order;
    const auto note = [&](int n) {
        const std::lock_guard<std::mutex> lock(mutex);
        order.push_back(n);
    };
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    const bool threaded = GetParam() == Kind::Thread;
    std::unique_ptr<BackupWriter> writer = Make(GetParam());
    writer->Start([&, opened] {
        // The thread's first write is held until every other one was given.
        if (threaded) opened.wait();
        note(1);
        return BackupSaved{true, "first", ""};
    });
    writer->Run([&] { note(2); });
    writer->Start([&] {
        note(3);
        return BackupSaved{true, "second", ""};
    });
    writer->Run([&] { note(4); });
    gate.set_value();
    writer->Finish();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    }
    const std::optional<BackupSaved> saved = writer->Poll();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, "second");  // the first is no longer asked about
    EXPECT_FALSE(writer->Poll().has_value());
}

INSTANTIATE_TEST_SUITE_P(Both, Writers, ::testing::Values(Kind::Direct, Kind::Thread));

}  // namespace
}  // namespace quorvex::test
