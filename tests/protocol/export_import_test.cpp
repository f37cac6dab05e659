// Export Data and Import Data through the session, with the file dialogs
// answered by the test and a simulated ESC behind the link box.
#include <gtest/gtest.h>

#include <array>

#include "files/param_file.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "panel/param_file_panel.h"
#include "support/temp_folder.h"
#include "support/session_harness.h"

namespace quorvex {
namespace {

using test::EscWithKind;
using test::ReadBytes;
using test::SessionHarness;

// The panel's list at each offset of the file.
std::array<int, 15> FileListControls() {
    // The index is the byte's offset in the file and the value is the control that shows it, so
    // tests can go from one to the other.
    std::array<int, 15> controls{};
    for (std::size_t i = 0; i < controls.size(); ++i) controls[i] = ControlOf(ParamFileLists()[i]);
    return controls;
}

// What the panel's lists hold, to see that a command left them alone.
std::vector<int> Selections(const PanelModel& panel) {
    // Fifteen selections in file order, with -1 for a list where nothing is selected.
    std::vector<int> out;
    for (int list : FileListControls()) out.push_back(panel.ListSelection(list));
    return out;
}

// Both commands must give up before they ask for a file: one message each, and no dialog
// requested.
TEST(ExportImport, RefusedWithoutLinkBoxOrEsc) {
    SessionHarness h;
    h.Start();  // the link box is not even opened yet
    h.presenter.ExportData();
    h.session.ImportData();
    ASSERT_EQ(h.host.messages.size(), 2u);
    for (const auto& message : h.host.messages) {
        EXPECT_EQ(message.text, h.Text("linkNoEstablished"));
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(h.host.fileRequests.empty());
}

TEST(ExportImport, DialogsAndCancel) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    const auto before = Selections(h.panel);
    // One answer is queued for each dialog, the export's and then the import's.
    h.host.SetNextFileCancel();
    h.host.SetNextFileCancel();
    h.presenter.ExportData();
    h.session.ImportData();
    ASSERT_EQ(h.host.fileRequests.size(), 2u);
    const FileDialogRequest& save = h.host.fileRequests[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.filters, (decltype(save.filters){{"Parameter files (*.cfg)", "*.cfg"}}));
    EXPECT_EQ(save.initialName, "");
    const FileDialogRequest& open = h.host.fileRequests[1];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.filters,
              (decltype(open.filters){{"Parameter files (*.cfg)", "*.cfg"}, {"All files (*.*)", "*.*"}}));
    EXPECT_EQ(open.initialName, "*.cfg");
    EXPECT_TRUE(h.host.messages.empty());
    // Export gives its files the .cfg extension, so a file written in spite of the cancel would
    // show up under it.
    for (const auto& entry : std::filesystem::directory_iterator(h.TempFolder())) {
        EXPECT_NE(entry.path().extension(), ".cfg") << "written although cancelled";
    }
    EXPECT_EQ(Selections(h.panel), before);
}

TEST(ExportImport, RoundTripOnATurboPanelSendsNothing) {
    SessionHarness h(EscWithKind(3));
    ASSERT_TRUE(h.Connect());
    const std::array<int, 15> lists = FileListControls();
    // Offsets 0 to 13 get 0, 1, 0, 1 and so on, so offset 3 holds 1 and its neighbours 0, and two
    // adjacent bytes swapped would show. The list at offset 14 keeps what connecting left in it.
    for (std::size_t i = 0; i < 14; ++i) h.panel.ListSelect(lists[i], static_cast<int>(i % 2));
    const ParamFile exported = CollectParamFile(h.panel);

    // All three names lead to abc.cfg: a missing extension is added, .cfg is kept and .txt is
    // replaced, which is why abc.txt must not exist afterwards.
    for (const char* chosen : {"abc", "abc.cfg", "abc.txt"}) {
        SCOPED_TRACE(chosen);
        h.host.SetNextFileName(h.TempPath(chosen));
        h.presenter.ExportData();
        EXPECT_EQ(ReadBytes(h.TempPath("abc.cfg")),
                  std::string(reinterpret_cast<const char*>(exported.data()), exported.size()));
    }
    EXPECT_FALSE(std::filesystem::exists(h.TempPath("abc.txt")));

    // Clears every list first, so that the selections found after the import can only have come
    // from the file.
    for (int list : lists) h.panel.ListSelect(list, -1);
    // An import fills the panel and leaves the ESC alone: no frame goes out, and the exchange's
    // step and timer stay as they were.
    const std::size_t sentBefore = h.sent.size();
    const ExchangeStep stepBefore = h.Step();
    const bool timerBefore = h.timers.IsRunning(TIMER_EXCHANGE);
    h.host.SetNextFileName(h.TempPath("abc.cfg"));
    h.session.ImportData();
    EXPECT_EQ(CollectParamFile(h.panel), exported);
    EXPECT_EQ(h.sent.size(), sentBefore);
    EXPECT_EQ(h.Step(), stepBefore);
    EXPECT_EQ(h.timers.IsRunning(TIMER_EXCHANGE), timerBefore);
    EXPECT_TRUE(h.host.messages.empty());
}

// These six lists have nothing selected after such a read. Their -1 is stored in one byte, which
// makes it 0xFF.
TEST(ExportImport, AfterAnAirReadTheUnfilledListsExportAsNoSelection) {
    SessionHarness h(EscWithKind(1));
    ASSERT_TRUE(h.Connect());
    h.host.SetNextFileName(h.TempPath("air"));
    h.presenter.ExportData();
    const std::string bytes = ReadBytes(h.TempPath("air.cfg"));
    ASSERT_EQ(bytes.size(), 15u);
    for (int offset : {7, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(offset);
        // Plain char may be signed, and 0xFF would then compare as -1 and not as 255, hence the
        // cast.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[offset]), 0xFF);
    }
    EXPECT_NE(static_cast<std::uint8_t>(bytes[0]), 0xFF);  // motor timing was read
}

TEST(ExportImport, WrongSizedOrMissingFilesLeaveThePanel) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    const auto before = Selections(h.panel);
    // The sizes 14 and 16 lie one byte to either side of the 15 a parameter file has. A missing
    // file is a case of its own: the import ends without a message.
    const struct {
        const char* name;
        std::size_t size;  // npos: the file does not exist
        bool fileError;
    } cases[] = {{"empty.cfg", 0, true}, {"short.cfg", 14, true}, {"long.cfg", 16, true},
                 {"missing.cfg", std::string::npos, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the message of the case before, so the count below belongs to this file alone.
        h.host.messages.clear();
        if (c.size != std::string::npos) h.WriteTempFile(c.name, std::vector<std::uint8_t>(c.size, 0));
        h.host.SetNextFileName(h.TempPath(c.name));
        h.session.ImportData();
        if (c.fileError) {
            ASSERT_EQ(h.host.messages.size(), 1u);
            // The old words first, then the file and what is wrong with it.
            const std::string& text = h.host.messages[0].text;
            // A result of 0 from rfind with start position 0 means the text begins with these
            // words; a match further on is not accepted.
            EXPECT_EQ(text.rfind("File Error!\n", 0), 0u) << text;
            EXPECT_NE(text.find(h.TempPath(c.name)), std::string::npos) << text;
            // The leading space keeps a longer number from matching: without it "0 bytes" would
            // also be found in "10 bytes".
            EXPECT_NE(text.find(" " + std::to_string(c.size) + " bytes"), std::string::npos) << text;
            EXPECT_EQ(h.host.messages[0].icon, MessageIcon::None);
        } else {
            EXPECT_TRUE(h.host.messages.empty());
        }
        // Holds for every case: a file that is refused or absent must not have changed even some
        // of the lists.
        EXPECT_EQ(Selections(h.panel), before);
    }
}

TEST(ExportImport, ExportThatCannotBeWrittenIsReported) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.host.SetNextFileName(h.TempPath("no-such-folder/abc.cfg"));
    h.presenter.ExportData();
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text.rfind(h.Text("exportFail"), 0), 0u);
    EXPECT_GT(h.host.messages[0].text.size(), h.Text("exportFail").size());  // the reason follows
    EXPECT_EQ(h.host.messages[0].icon, MessageIcon::Exclamation);
    // The export reports the missing folder and does not create it.
    EXPECT_FALSE(std::filesystem::exists(h.TempPath("no-such-folder")));
}

}  // namespace
}  // namespace quorvex
