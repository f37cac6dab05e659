// The 15-byte parameter file: offsets, collection, application by kind,
// naming, reading and writing.
#include <gtest/gtest.h>

#include <array>

#include "files/param_file.h"
#include "panel/param_controls.h"
#include "panel/param_file_panel.h"
#include "support/temp_folder.h"
#include "support/panel_model.h"

namespace quorvex {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The panel's list at each offset of the file.
std::array<int, 15> FileListControls() {
    // Turns the file's table of parameters into control numbers, offset by offset, so the panel
    // tests below address lists exactly as the file orders them.
    std::array<int, 15> controls{};
    for (std::size_t i = 0; i < controls.size(); ++i) controls[i] = ControlOf(ParamFileLists()[i]);
    return controls;
}

// The panel tests below find their lists through FileListControls, so a reordered table would move
// their expectations along with it. These literal numbers are what pins the order. They don't rise
// steadily, so sorting the table would break the file format.
TEST(ParamFile, ListAtEachOffset) {
    const std::array<int, 15> expected{1036, 1038, 1032, 1030, 1034, 1029, 1042, 1040,
                                       1060, 1045, 1095, 1047, 1049, 1051, 1061};
    EXPECT_EQ(FileListControls(), expected);
}

// Every list of the file holds `items` items and position `selected`.
void FillLists(PanelModel& panel, int items, int selected) {
    for (int list : FileListControls()) {
        panel.ListClear(list);
        for (int i = 0; i < items; ++i) panel.ListAppend(list, "item " + std::to_string(i));
        // The selection comes last because a position refers to items already in the list; -1
        // stands for no selection.
        panel.ListSelect(list, selected);
    }
}

TEST(ParamFile, CollectTakesLowBitsAndMarksNoSelection) {
    PanelModel panel;
    // With 301 items, 300 is the last valid position and one too large for a byte. The twelve
    // lists not selected below stay at -1 and must be collected as 0xFF.
    FillLists(panel, 301, -1);
    const std::array<int, 15> lists = FileListControls();
    panel.ListSelect(lists[0], 0);
    panel.ListSelect(lists[3], 7);
    panel.ListSelect(lists[14], 300);  // low 8 bits: 44
    ParamFile expected;
    expected.fill(0xFF);
    expected[0] = 0;
    expected[3] = 7;
    expected[14] = 44;
    EXPECT_EQ(CollectParamFile(panel), expected);
}

// Offsets 0 to 10 apply whatever the kind and reply length, 11 to 13 only for a turbo reply, 14
// only for a BEC one. Kind 4 with 12 bytes therefore sets offset 14 and leaves 11 to 13, while
// kind 4 with 14 bytes does the reverse.
TEST(ParamFile, ApplyByKindAndReplyLength) {
    struct Case {
        std::uint8_t kind;
        std::uint8_t replyLength;
        bool turbo;
        bool bec;
    } cases[] = {
        {3, 14, true, false}, {0, 16, true, false}, {4, 12, false, true},
        {4, 14, true, false},  // the turbo test comes first
        {1, 11, false, false}, {2, 11, false, false}, {5, 6, false, false}, {0, 0, false, false},
    };
    ParamFile file;
    // The values run from 0 to 3 and never equal 5, the selection made beforehand, so a list that
    // was applied can be told from one left alone.
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i % 4);
    file[2] = 0xFF;  // no selection
    file[5] = 9;     // beyond the list's items
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", reply " + std::to_string(c.replyLength));
        PanelModel panel;
        FillLists(panel, 6, 5);
        ApplyParamFile(file, panel, c.kind, c.replyLength);
        const std::array<int, 15> lists = FileListControls();
        for (std::size_t i = 0; i < lists.size(); ++i) {
            SCOPED_TRACE("offset " + std::to_string(i));
            const bool applied = i <= 10 || (i <= 13 && c.turbo) || (i == 14 && c.bec);
            int expected = 5;  // left as it was
            // An applied position the list cannot hold clears the selection instead of keeping the
            // old one. With six items, both 0xFF at offset 2 and 9 at offset 5 give -1.
            if (applied) expected = (file[i] == 0xFF || file[i] >= 6) ? -1 : file[i];
            EXPECT_EQ(panel.ListSelection(lists[i]), expected);
        }
    }
}

// Only a dot in the last path component counts: "/d.x/abc" gains ".cfg" and its folder stays as it
// is. A trailing dot is replaced rather than doubled.
TEST(ParamFile, ExportNameReplacesOnlyTheLastExtension) {
    const struct {
        const char* chosen;
        const char* file;
    } cases[] = {
        {"/d/abc", "/d/abc.cfg"},       {"/d/abc.cfg", "/d/abc.cfg"},
        {"/d/abc.txt", "/d/abc.cfg"},   {"/d/abc.tar.gz", "/d/abc.tar.cfg"},
        {"/d.x/abc", "/d.x/abc.cfg"},   {"abc", "abc.cfg"},
        {"/d/abc.", "/d/abc.cfg"},      {"/d/", ""},
        // UTF-8 names keep every character (Windows reads wide paths).
        {"/d/参数.txt", "/d/参数.cfg"},  {"/d/Bremse-ü", "/d/Bremse-ü.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(ExportFileName(c.chosen), c.file);
    }
}

TEST(ParamFile, WriteThenReadRoundTrip) {
    TempFolder folder;
    const std::string path = folder.File("abc.cfg");
    ParamFile written;
    // Bytes from 0xF0 to 0xFE, with 0xFF at offset 4, show that high values pass through the file
    // unchanged.
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(0xF0 + i);
    written[4] = 0xFF;
    std::string error;
    // Without truncation the tail of this longer text would remain and the size check below would
    // fail.
    WriteBytes(path, "an older, longer file that must be replaced entirely");
    ASSERT_TRUE(WriteParamFile(path, written, error)) << error;
    EXPECT_EQ(ReadBytes(path).size(), 15u);
    ParamFile read{};
    ASSERT_EQ(ReadParamFile(path, read), ParamFileRead::Ok);
    EXPECT_EQ(read, written);
    // A helper file left beside the target by the write would raise this count to 2.
    EXPECT_EQ(test::CountEntries(folder.Path()), 1);
}

TEST(ParamFile, ReadRefusesWrongSizesAndMissingFiles) {
    TempFolder folder;
    const struct {
        const char* name;
        std::size_t size;  // bytes written; npos writes no file
        ParamFileRead result;
    } cases[] = {
        {"empty", 0, ParamFileRead::WrongSize},
        {"14 bytes", 14, ParamFileRead::WrongSize},
        {"16 bytes", 16, ParamFileRead::WrongSize},
        {"large", 100000, ParamFileRead::WrongSize},
        {"15 bytes", 15, ParamFileRead::Ok},
        {"missing", std::string::npos, ParamFileRead::CannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".cfg");
        if (c.size != std::string::npos) WriteBytes(path, std::string(c.size, '\x03'));
        ParamFile file;
        // The filler 0x77 shows that a refused read leaves the caller's array untouched; only an
        // Ok result may replace it, here with 0x03.
        file.fill(0x77);
        EXPECT_EQ(ReadParamFile(path, file), c.result);
        ParamFile expected;
        expected.fill(c.result == ParamFileRead::Ok ? 0x03 : 0x77);
        EXPECT_EQ(file, expected);
    }
    ParamFile file{};
    // A folder given as the file counts as one that cannot be opened, not as one of the wrong
    // size.
    EXPECT_EQ(ReadParamFile(folder.Path(), file), ParamFileRead::CannotOpen);
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// With 8 items the positions 0 and 7 fit, while 8, -1 and 200 do not. The result keeps the order
// of the applied positions and carries the offending position and the item count.
TEST(ParamFile, ListsLeftEmptyAreThoseOutsideTheirItems) {
    const std::vector<FilePosition> applied = {
        {ParamId::MotorTiming, 0}, {ParamId::Brake, 7}, {ParamId::RunMode, 8}, {ParamId::StartMode, -1},
        {ParamId::Cutoff, 200}};
    const auto items = [](ParamId) { return 8; };
    const std::vector<EmptiedList> emptied = ListsLeftEmpty(applied, items);
    ASSERT_EQ(emptied.size(), 3u);
    EXPECT_EQ(emptied[0].list, ParamId::RunMode);
    EXPECT_EQ(emptied[0].position, 8);
    EXPECT_EQ(emptied[0].items, 8);
    EXPECT_EQ(emptied[1].list, ParamId::StartMode);
    EXPECT_EQ(emptied[1].position, -1);
    EXPECT_EQ(emptied[2].list, ParamId::Cutoff);
    EXPECT_EQ(emptied[2].position, 200);
    // With 256 items 8 and 200 fit as well, so only -1 is left.
    EXPECT_TRUE(ListsLeftEmpty(applied, [](ParamId) { return 256; }).size() == 1u);
}

}  // namespace
}  // namespace quorvex
