// Help > Save a Report... without a toolkit: the save dialog offered, the
// report written whole where the user chose, and what is said either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/presenter/report_writer.h"
#include "support/scripted_prompts.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// Follows a report from the save dialog to the file: the request the writer builds, the text it
// puts at the chosen path, and what the user is told after success, cancelling or failure. Save
// takes its path from the prompts passed to it, so each test queues a path, or nullopt for a
// cancelled dialog, before the call. The helper reads the file back in binary, so no line endings
// are converted on the way.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReportFixture : public ::testing::Test {
protected:
    // The library pair given here must turn up in the report as "Toolkit 1.2". h is declared first
    // because the writer is built from its parts.
    ReportFixture() : writer(h.session, h.hid, h.clock, {{"Toolkit", "1.2"}}) {}
    SessionHarness h;
    ReportWriter writer;
    ScriptedPrompts prompts;
};

TEST_F(ReportFixture, TheDialogOffersADatedTextFileInTheFolderGiven) {
    h.Start();
    const FileDialogRequest request = writer.SaveRequest("/home/someone/Documents");
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save a Report");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].first, "Text files (*.txt)");
    EXPECT_EQ(request.filters[0].second, "*.txt");
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.initialFolder, "/home/someone/Documents");
    EXPECT_EQ(request.initialName.rfind("quorvex-report-", 0), 0u) << request.initialName;
    // The digits depend on the clock, so only the length is compared: 15 characters of prefix, 15
    // of date and time and 4 of extension make 34.
    EXPECT_EQ(request.initialName.size(), std::string("quorvex-report-20261231-083000.txt").size());
    EXPECT_EQ(writer.EntryCaption(), "Save a &Report\u2026");
}

TEST_F(ReportFixture, TheReportGoesWhereTheUserChoseAndSaysSo) {
    ASSERT_TRUE(h.Connect());
    const std::string path = h.TempPath("report.txt");
    prompts.QueueFile(path);
    writer.Save(prompts, h.TempFolder());
    ASSERT_EQ(prompts.Kinds(), "save tell");
    EXPECT_EQ(prompts.asked[0].file.initialFolder, h.TempFolder());
    EXPECT_EQ(prompts.asked[1].icon, MessageIcon::None);
    EXPECT_NE(prompts.asked[1].text.find(path), std::string::npos) << prompts.asked[1].text;
    const std::string report = FileText(path);
    for (const char* part : {"Library:   Toolkit 1.2", "connected, kind 2 (car)", "4.Brake Force:", "-> E1", "<- E1"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

TEST_F(ReportFixture, ACancelledDialogWritesNothingAndSaysNothing) {
    h.Start();
    prompts.QueueFile(std::nullopt);
    writer.Save(prompts, h.TempFolder());
    EXPECT_EQ(prompts.Kinds(), "save");
    // Looks for text files only, so other files in the folder do not matter.
    for (const auto& entry : std::filesystem::directory_iterator(h.TempFolder()))
        EXPECT_EQ(entry.path().extension().string() == ".txt", false) << entry.path();
}

TEST_F(ReportFixture, AFileThatCannotBeWrittenSaysWhy) {
    h.Start();
    // The parent folder does not exist, so the file cannot be opened; Save must not create the
    // folder either.
    prompts.QueueFile(h.TempPath("no-such-folder/report.txt"));
    writer.Save(prompts, h.TempFolder());
    ASSERT_EQ(prompts.Kinds(), "save tell");
    EXPECT_EQ(prompts.asked[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompts.asked[1].text.rfind("The report could not be saved: ", 0), 0u) << prompts.asked[1].text;
    // Longer than the prefix means that a reason follows, whatever its wording.
    EXPECT_GT(prompts.asked[1].text.size(), std::string("The report could not be saved: ").size());
    EXPECT_FALSE(std::filesystem::exists(h.TempPath("no-such-folder")));
}

}  // namespace
}  // namespace quorvex::test
