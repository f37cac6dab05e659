// The lock a folder's numbers are taken under: one holder at a time, also
// within one process; numbers handed out once, whatever the clock says.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/file_path.h"
#include "base/time_text.h"
#include "files/folder_lock.h"
#include "files/kind_documents.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

TEST(FolderLock, OneHolderAtATime) {
    TempFolder folder;
    const std::string path = folder.File("history.lock");
    {
        FolderLock first(path);
        ASSERT_TRUE(first.Held()) << first.Error();
        // DontBlock is needed here: the default waits until the lock is free, and the holder is
        // this same thread, so the test would hang.
        FolderLock second(path, FolderLock::Wait::DontBlock);
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Error(), "");  // only held by another, no failure
    }
    // The closing brace has destroyed both locks, so the path must be free again. The refused
    // attempt must not have left it taken either.
    FolderLock again(path, FolderLock::Wait::DontBlock);
    EXPECT_TRUE(again.Held()) << again.Error();
}

TEST(FolderLock, AWaitingHolderGetsItOnceLetGo) {
    TempFolder folder;
    const std::string path = folder.File("history.lock");
    // Held through a pointer so that the test can let the lock go at a chosen moment, while the
    // waiter is still running.
    auto first = std::make_unique<FolderLock>(path);
    ASSERT_TRUE(first->Held());
    std::atomic<bool> taken{false};
    std::thread waiter([&] {
        FolderLock second(path);
        taken = second.Held();
    });
    // However long it waits, it cannot have the lock while it is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pause cannot make this fail wrongly: if the waiter has not even started by now, the flag
    // is still false.
    EXPECT_FALSE(taken.load());
    // Destroying the holder lets the lock go. It has to come before the join, or the waiter would
    // wait for the lock and this thread for the waiter.
    first.reset();
    waiter.join();
    EXPECT_TRUE(taken.load());
}

// A regular file stands where the lock's folder should be, so no lock file can be made below it.
// Such a failure gives a text, while a lock held by another leaves Error() empty; that is how a
// caller tells the two apart.
TEST(FolderLock, AFolderThatIsNoneIsAReason) {
    TempFolder folder;
    WriteBytes(folder.File("file"), "x");
    FolderLock lock(folder.File("file") + "/inside.lock");
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.Error().empty());
}

TEST(NumberedDocuments, WritersAtOnceEachGetANumberOfTheirOwn) {
    TempFolder folder;
    const std::string history = folder.File("history");
    constexpr int kThreads = 6, kEach = 15;
    // Sized before the threads start, and each thread touches only the slot of its own t, so the
    // results need no mutex. The main thread reads them after the joins.
    std::vector<std::vector<std::uint64_t>> numbers(kThreads);
    std::vector<std::string> errors(kThreads);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string path, error;
                std::uint64_t n = 0;
                // A failure is kept as text and checked after the joins, so the thread goes on
                // with its remaining saves.
                if (!SaveNumberedDocument(history, 2, "{}\n", path, n, error)) errors[t] = error;
                else numbers[t].push_back(n);
            }
        });
    }
    for (std::thread& w : writers) w.join();
    std::set<std::uint64_t> all;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(errors[t], "");
        all.insert(numbers[t].begin(), numbers[t].end());
    }
    // The set drops duplicates, so a number given twice would leave fewer than 6 * 15 = 90. With
    // 90 different numbers, a lowest of 1 and a highest of 90, there are no gaps either.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*all.begin(), 1u);
    EXPECT_EQ(*all.rbegin(), static_cast<std::uint64_t>(kThreads * kEach));
}

TEST(NumberedDocuments, ANumberIsNeverGivenTwice) {
    TempFolder folder;
    const std::string history = folder.File("history");
    std::string path, error;
    std::uint64_t n = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(SaveNumberedDocument(history, 2, "{}\n", path, n, error)) << error;
    // The newest removed (as pruning might): its number stays used.
    std::filesystem::remove(PathFromUtf8(path));
    // The loop used 1 to 3 and left path at number 3, which is now gone. Going by the files alone
    // would give 3 again; the remembered count gives 4.
    ASSERT_TRUE(SaveNumberedDocument(history, 2, "{}\n", path, n, error)) << error;
    EXPECT_EQ(n, 4u);
    // A lost counter never hands out a number a file bears.
    std::filesystem::remove(PathFromUtf8(history + ".sequence"));
    // The counter lies beside the history folder, not in it. Without it the number has to come
    // from the file names: 1, 2 and 4 are left, so the next is 5. The new document is of kind 5
    // and the others of kind 2, so the numbers run on across kinds.
    ASSERT_TRUE(SaveNumberedDocument(history, 5, "{}\n", path, n, error)) << error;
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(PathFromUtf8(path).filename(), "esc-kind5-n000005.json");
}

// The sequence is 0 for a name by time. For a refused name it is not compared.
struct NameCase {
    const char* name;
    bool valid;
    std::uint64_t sequence;
};

class DocumentNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DocumentNames, NumberedAndTimeNamedFilesAreTold) {
    DocumentName name;
    EXPECT_EQ(ParseDocumentName(GetParam().name, name), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(name.sequence, GetParam().sequence);
    }
}

// Leading zeros do not matter: n000012 and n12 both give 12, while n0 is refused. A name by time
// may end in a further number, such as -3, and still has sequence 0.
INSTANTIATE_TEST_SUITE_P(
    Names, DocumentNames,
    ::testing::Values(NameCase{"esc-kind2-n000012.json", true, 12}, NameCase{"esc-kind2-n12.json", true, 12},
                      NameCase{"esc-kind2-20261216-120000.json", true, 0},
                      NameCase{"esc-kind2-20261216-120000-3.json", true, 0},
                      NameCase{"esc-kind2-n0.json", false, 0}, NameCase{"esc-kind2-n.json", false, 0},
                      NameCase{"esc-kind2-n12x.json", false, 0}, NameCase{"esc-kind999-n1.json", false, 0},
                      NameCase{"esc-kind2-2026.json", false, 0}, NameCase{"esc-kind2-n1.txt", false, 0},
                      NameCase{"history.sequence", false, 0}));

TEST(NumberedDocuments, NumberedNamesSortAfterEveryNameByTime) {
    DocumentName future, numbered, later;
    ASSERT_TRUE(ParseDocumentName("esc-kind2-29991231-235959-9.json", future));
    ASSERT_TRUE(ParseDocumentName("esc-kind2-n000002.json", numbered));
    ASSERT_TRUE(ParseDocumentName("esc-kind2-n000010.json", later));
    // Even a time in the year 2999 comes before number 2, so a clock that ran ahead cannot put an
    // old file after the numbered ones.
    EXPECT_LT(future.order, numbered.order);
    // Compared as numbers, 2 before 10, whatever the padding in the name.
    EXPECT_LT(numbered.order, later.order);
}

TEST(NumberedDocuments, UtcTimeIsShownInLocalTime) {
    const std::string now = UtcNowText();
    // Ten characters of date, the T, eight of time and the Z make 20.
    ASSERT_EQ(now.size(), 20u) << now;
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now.back(), 'Z');
    // The hour depends on the time zone of the machine, so only the length is checked: 10 + 1 + 8
    // = 19.
    EXPECT_EQ(LocalTextOfUtc(now).size(), 19u);
    // A month of 13 has the right shape but is no date, and gives an empty text just as a word
    // does.
    EXPECT_EQ(LocalTextOfUtc("2026-13-01T00:00:00Z"), "");
    EXPECT_EQ(LocalTextOfUtc("yesterday"), "");
}

}  // namespace
}  // namespace quorvex::test
