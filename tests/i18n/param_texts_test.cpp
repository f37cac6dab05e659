// SplitItems and FillParamTexts: the item split, the section chosen for a
// kind and language, the Turbo rule, the fill order and the rows left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/language_file.h"
#include "panel/control_ids.h"
#include "panel/language_file_panel.h"
#include "support/temp_folder.h"
#include "support/panel_model.h"

namespace quorvex {
namespace {

using Items = std::vector<std::string>;

// Spaces around an item are kept, empty pieces count as items, and a text without a bar becomes a
// single item.
TEST(SplitItems, EdgeCases) {
    struct Case {
        const char* text;
        Items items;
    } cases[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"a|", {"a", ""}},
        {"|a", {"", "a"}},
        {"a||b", {"a", "", "b"}},
        {"|", {"", ""}},
        {"", {""}},
        {"whole value", {"whole value"}},
        {" a | b ", {" a ", " b "}},
        {"进角|拖刹", {"进角", "拖刹"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PanelModel panel;
        // An old item is added and selected first, so the checks below show that the split
        // replaces the list instead of adding to it, and that the old selection goes too.
        panel.ListAppend(ids::kBattTypeList, "old");
        panel.ListSelect(ids::kBattTypeList, 0);
        SplitItems(c.text, panel, ids::kBattTypeList);
        EXPECT_EQ(panel.ListItems(ids::kBattTypeList), c.items);
        EXPECT_EQ(panel.ListSelection(ids::kBattTypeList), -1);
        EXPECT_EQ(panel.Text(ids::kBattTypeList), "");  // the editable list's text is cleared too
    }
}

// One row is a caption and the list beside it. turboKey is null where the row has no separate
// Turbo items; only rows 5 and 8 have them. Row numbers elsewhere are positions in kRows plus one,
// so inserting or moving a row shifts the number lists below.
struct Row {
    const char* labelKey;
    int labelId;
    const char* itemsKey;
    const char* turboKey;
    int listId;
};

// Rows 1..15 of the parameter texts.
const Row kRows[] = {
    {"lowVolLab", 1027, "lowVolitems", nullptr, 1029},
    {"brakelab", 1028, "brakeitems", nullptr, 1030},
    {"runmodeLab", 1031, "runmodeitems", nullptr, 1032},
    {"dragbrakeLab", 1033, "dragbrakeitems", nullptr, 1034},
    {"motortimingLab", 1035, "motortimingitems", "motortimingitemsTurbo", 1036},
    {"throttleForLab", 1041, "throttleForitems", nullptr, 1042},
    {"throttleRevLab", 1039, "throttleRevitems", nullptr, 1040},
    {"startAccLab", 1037, "startAccitems", "startAccitemsTurbo", 1038},
    {"neutralRanLab", 1044, "neutralRanitems", nullptr, 1045},
    {"MotorDirLab", 1059, "MotorDirItems", nullptr, 1060},
    {"turbotiming", 1046, "turbotimingItems", nullptr, 1047},
    {"Airbec", 1096, "AirbecItems", nullptr, 1061},
    {"boostStartRpm", 1048, "boostStartRpmItems", nullptr, 1049},
    {"turboDelay", 1050, "turboDelayItems", nullptr, 1051},
    {"battTypeLab", 1094, "battTypeItems", nullptr, 1095},
};

// A file in which every section names every row, each value tagged with its
// section and key, so a test sees where each text came from.
std::string TaggedFile(int langSel) {
    // For row 1 the english section gets "lowVolLab=english:lowVolLab" and
    // "lowVolitems=english:lowVolitems|2nd".
    std::string text = "[set]\nlang_sel=" + std::to_string(langSel) + "\n";
    // The sections air_field_C and muti_field_C are left out on purpose: a Chinese fill for kinds
    // 1, 4 and 5 must then show the tags of the English kind sections.
    for (const char* section : {"english", "chinese", "air_field_E", "muti_field_E"}) {
        text += std::string("[") + section + "]\n";
        for (const Row& row : kRows) {
            text += std::string(row.labelKey) + "=" + section + ":" + row.labelKey + "\n";
            text += std::string(row.itemsKey) + "=" + section + ":" + row.itemsKey + "|2nd\n";
            // The Turbo keys are written to the air and muti sections as well, so a fill that
            // wrongly looked for them there would find them and show their tag.
            if (row.turboKey) {
                text += std::string(row.turboKey) + "=" + section + ":" + row.turboKey + "|2nd\n";
            }
        }
    }
    return text;
}

// The first three fields are the input. The rest is the expected outcome: the section whose tags
// appear, whether the Turbo items replace the plain ones, and which rows are filled at all.
struct FillCase {
    std::uint8_t kind;
    int langSel;
    std::uint8_t replyLength;
    const char* section;
    bool turbo;
    std::vector<int> rows;  // 1-based rows the section names
};

// The language sections have no BEC row (12), the air kinds stop at row 12, and the multirotor
// kind adds the battery row (15) but not the two turbo rows (13 and 14).
const std::vector<int> kLanguageRows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
const std::vector<int> kAirRows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const std::vector<int> kMultiRows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15};

// In the language sections the reply length decides on the Turbo items, not the kind: kind 3 gets
// them with 14 bytes but not with 0, and the unknown kind 9 gets them with 16. In the air section
// even 14 bytes bring none.
const FillCase kFills[] = {
    {0, 0, 0, "english", false, kLanguageRows},       // no ESC yet
    {0, 1, 0, "chinese", false, kLanguageRows},
    {2, 0, 11, "english", false, kLanguageRows},
    {2, 1, 11, "chinese", false, kLanguageRows},
    {3, 0, 14, "english", true, kLanguageRows},
    {3, 1, 14, "chinese", true, kLanguageRows},
    {3, 1, 0, "chinese", false, kLanguageRows},        // turbo kind before its reply
    {9, 0, 16, "english", true, kLanguageRows},        // unknown kind with a 16-byte reply
    {2, 2, 11, "english", false, kLanguageRows},       // only 1 means Chinese
    {1, 1, 11, "air_field_E", false, kAirRows},
    {4, 1, 12, "air_field_E", false, kAirRows},
    {4, 0, 14, "air_field_E", false, kAirRows},        // no Turbo keys outside the language sections
    {5, 1, 6, "muti_field_E", false, kMultiRows},
};

// Fills a panel of kept texts for c with language and checks every row.
void ExpectFilled(const FillCase& c, const LanguageFile& language) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", lang_sel " + std::to_string(c.langSel) +
                 ", reply " + std::to_string(c.replyLength));
    PanelModel panel;
    for (const Row& row : kRows) {
        panel.SetText(row.labelId, "kept");
        panel.ListClear(row.listId);
        panel.ListAppend(row.listId, "kept0");
        panel.ListAppend(row.listId, "kept1");
        panel.ListSelect(row.listId, 1);
    }
    FillParamTexts(language, panel, c.kind, c.replyLength);

    for (int number = 1; number <= 15; ++number) {
        const Row& row = kRows[number - 1];
        SCOPED_TRACE(row.labelKey);
        const bool named = std::find(c.rows.begin(), c.rows.end(), number) != c.rows.end();
        if (!named) {
            EXPECT_EQ(panel.Text(row.labelId), "kept");
            EXPECT_EQ(panel.ListItems(row.listId), (Items{"kept0", "kept1"}));
            EXPECT_EQ(panel.ListSelection(row.listId), 1);
            continue;
        }
        const std::string tag = std::string(c.section) + ":";
        const char* itemsKey = (c.turbo && row.turboKey) ? row.turboKey : row.itemsKey;
        EXPECT_EQ(panel.Text(row.labelId), tag + row.labelKey);
        EXPECT_EQ(panel.ListItems(row.listId), (Items{tag + itemsKey, "2nd"}));
        EXPECT_EQ(panel.ListSelection(row.listId), -1);
    }
}

TEST(FillParamTexts, SectionTurboRuleAndUntouchedRows) {
    test::TempFolder folder;
    for (const FillCase& c : kFills) {
        test::WriteBytes(folder.File("language.ini"), TaggedFile(c.langSel));
        LanguageFile language;
        language.SetBaseFolder(folder.Path());
        language.LoadLangFlag();
        ExpectFilled(c, language);
    }
}

// One language file asked for row after row, forwards and back: rows built
// for one kind, reply or language are never handed out for another.
TEST(FillParamTexts, OneLanguageFileForEveryKindReplyAndLanguage) {
    test::TempFolder folder;
    LanguageFile language;
    language.SetBaseFolder(folder.Path());
    std::vector<FillCase> fills(std::begin(kFills), std::end(kFills));
    const std::vector<FillCase> back(fills.rbegin(), fills.rend());
    fills.insert(fills.end(), back.begin(), back.end());
    for (const FillCase& c : fills) {
        test::WriteBytes(folder.File("language.ini"), TaggedFile(c.langSel));
        language.LoadLangFlag();
        ExpectFilled(c, language);
    }
    // The flag changed without the file: the other language's rows.
    test::WriteBytes(folder.File("language.ini"), TaggedFile(0));
    language.LoadLangFlag();
    ExpectFilled({2, 0, 11, "english", false, kLanguageRows}, language);
    language.SetLangFlag(1);
    ExpectFilled({2, 1, 11, "chinese", false, kLanguageRows}, language);
    language.SetLangFlag(0);
    ExpectFilled({2, 0, 11, "english", false, kLanguageRows}, language);
    // An edit of the file shows after the next reload.
    std::string edited = TaggedFile(0);
    const std::string label = "english:dragbrakeLab";
    edited.replace(edited.find(label), label.size(), "english:DRAGBRAKELAB");
    test::WriteBytes(folder.File("language.ini"), edited);
    language.Reload();
    PanelModel panel;
    FillParamTexts(language, panel, 2, 11);
    EXPECT_EQ(panel.Text(1033), "english:DRAGBRAKELAB");

    // The same for the texts that come from the fallback file.
    test::WriteBytes(folder.File("language.ini"), "[set]\nlang_sel=0\n");
    test::WriteBytes(folder.File("fallback.ini"), TaggedFile(0));
    language.SetFallbackFile(folder.File("fallback.ini"));
    ExpectFilled({2, 0, 11, "english", false, kLanguageRows}, language);
    test::WriteBytes(folder.File("fallback.ini"), edited);
    language.Reload();
    FillParamTexts(language, panel, 2, 11);
    EXPECT_EQ(panel.Text(1033), "english:DRAGBRAKELAB");
}

// The air and multirotor kinds read Chinese from their own sections; an
// entry those lack, or a whole section an older file lacks, comes from the
// kind's English section.  English never reads the Chinese sections.
TEST(FillParamTexts, ChineseKindSectionsFallBackToEnglish) {
    // The muti section has no brake row, which is why the multirotor cases below expect no brake
    // label.
    const std::string english =
        "[air_field_E]\nmotortimingLab=1.Motor Timing\nmotortimingitems=0°|15°\n"
        "brakelab=4.Brake\nbrakeitems=Off|Hard\n"
        "[muti_field_E]\nmotortimingLab=1.Motor Timing\nmotortimingitems=Auto\n";
    // Each section lacks something different: the air one its brake row, the muti one only the
    // timing label. The second shows that the fallback works entry by entry, since one row then
    // has an English label and Chinese items.
    const std::string chineseAir = "[air_field_C]\nmotortimingLab=1.进角\nmotortimingitems=0度|15度\n"
                                   "[muti_field_C]\nmotortimingitems=自动\n";
    struct Case {
        const char* name;
        std::string file;
        int langSel;
        std::uint8_t kind;
        const char* timingLabel;
        Items timingItems;
        const char* brakeLabel;  // nullptr: the kind's section names no brake row here
    } cases[] = {
        {"older file, chinese, air", "[set]\nlang_sel=1\n" + english, 1, 1, "1.Motor Timing",
         {"0°", "15°"}, "4.Brake"},
        {"older file, chinese, multi", "[set]\nlang_sel=1\n" + english, 1, 5, "1.Motor Timing",
         {"Auto"}, nullptr},
        {"chinese air, brake missing", "[set]\nlang_sel=1\n" + english + chineseAir, 1, 4, "1.进角",
         {"0度", "15度"}, "4.Brake"},
        {"chinese multi, label missing", "[set]\nlang_sel=1\n" + english + chineseAir, 1, 5,
         "1.Motor Timing", {"自动"}, nullptr},
        {"english ignores chinese", "[set]\nlang_sel=0\n" + english + chineseAir, 0, 1,
         "1.Motor Timing", {"0°", "15°"}, "4.Brake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        test::WriteBytes(folder.File("language.ini"), c.file);
        LanguageFile language;
        language.SetBaseFolder(folder.Path());
        language.LoadLangFlag();
        ASSERT_EQ(language.LangFlag(), c.langSel);
        PanelModel panel;
        // Kind 5 gets its own reply length and the air kinds 11; neither is long enough to bring
        // the Turbo rule into play.
        FillParamTexts(language, panel, c.kind, c.kind == 5 ? 6 : 11);
        EXPECT_EQ(panel.Text(ids::kMotorTimingLabel), c.timingLabel);
        EXPECT_EQ(panel.ListItems(ids::kMotorTimingList), c.timingItems);
        if (c.brakeLabel) {
            EXPECT_EQ(panel.Text(ids::kBrakeLabel), c.brakeLabel);
        }
    }
}

// Without a file each lookup gives an empty text, and splitting that leaves one empty item, not an
// empty list. Row 12 is not checked, as kind 0 does not fill it.
TEST(FillParamTexts, MissingFileLeavesOneEmptyItemPerList) {
    test::TempFolder folder;
    LanguageFile language;
    language.SetBaseFolder(folder.Path());
    language.LoadLangFlag();
    PanelModel panel;
    FillParamTexts(language, panel, 0, 0);
    for (int number : kLanguageRows) {
        const Row& row = kRows[number - 1];
        SCOPED_TRACE(row.labelKey);
        EXPECT_EQ(panel.Text(row.labelId), "");
        EXPECT_EQ(panel.ListItems(row.listId), Items{""});
    }
}

// The rows are filled in their order: a view that logs the caption writes
// and hands everything to a panel model.
class OrderLog final : public ControlView {
public:
    // Holds the ids in the order SetText was called, repeats included.
    std::vector<int> labels;
    // Does the real work, so the fill sees a view that behaves like a normal panel. Texts the
    // model may set on itself do not pass through the wrapper and are not logged.
    PanelModel inner;

    // The only override that does more than forward its call.
    void SetText(int id, const std::string& text) override {
        labels.push_back(id);
        inner.SetText(id, text);
    }
    std::string Text(int id) const override { return inner.Text(id); }
    void SetVisible(int id, bool v) override { inner.SetVisible(id, v); }
    bool IsVisible(int id) const override { return inner.IsVisible(id); }
    void SetEnabled(int id, bool e) override { inner.SetEnabled(id, e); }
    bool IsEnabled(int id) const override { return inner.IsEnabled(id); }
    void ListClear(int id) override { inner.ListClear(id); }
    void ListAppend(int id, const std::string& item) override { inner.ListAppend(id, item); }
    int ListCount(int id) const override { return inner.ListCount(id); }
    std::string ListItem(int id, int index) const override { return inner.ListItem(id, index); }
    void ListSelect(int id, int index) override { inner.ListSelect(id, index); }
    int ListSelection(int id) const override { return inner.ListSelection(id); }
    Rect ControlRect(int id) const override { return inner.ControlRect(id); }
    void MoveControl(int id, const Rect& r) override { inner.MoveControl(id, r); }
    Rect WindowRect() const override { return inner.WindowRect(); }
    void MoveWindow(int x, int y, int w, int h) override { inner.MoveWindow(x, y, w, h); }
    Size ScreenSize() const override { return inner.ScreenSize(); }
    void FocusControl(int id) override { inner.FocusControl(id); }
    void RepaintControl(int id) override { inner.RepaintControl(id); }
    void SetProgressFill(int id, int fill) override { inner.SetProgressFill(id, fill); }
    void SetMenuCaption(int top, int item, const std::string& t) override { inner.SetMenuCaption(top, item, t); }
    void SetMenuChecked(int command, bool c) override { inner.SetMenuChecked(command, c); }
    bool IsMenuItemPlain(int command) const override { return inner.IsMenuItemPlain(command); }
    void SetWindowTitle(const std::string& t) override { inner.SetWindowTitle(t); }
    void ApplyTextFont(std::uint8_t flag) override { inner.ApplyTextFont(flag); }
};

// The expected ids follow the order of kRows and not their numeric order: 1041 comes before 1039
// and 1037. Kind 2 skips the BEC label 1096, kind 1 ends with it, and kind 5 adds the battery
// label 1094 after it.
TEST(FillParamTexts, RowsInOrder) {
    test::TempFolder folder;
    test::WriteBytes(folder.File("language.ini"), TaggedFile(0));
    LanguageFile language;
    language.SetBaseFolder(folder.Path());
    language.LoadLangFlag();
    const struct {
        std::uint8_t kind;
        std::vector<int> labels;
    } cases[] = {
        {2, {1027, 1028, 1031, 1033, 1035, 1041, 1039, 1037, 1044, 1059, 1046, 1048, 1050, 1094}},
        {1, {1027, 1028, 1031, 1033, 1035, 1041, 1039, 1037, 1044, 1059, 1046, 1096}},
        {5, {1027, 1028, 1031, 1033, 1035, 1041, 1039, 1037, 1044, 1059, 1046, 1096, 1094}},
    };
    for (const auto& c : cases) {
        // Without the cast the kind would be streamed as a character, not as a number.
        SCOPED_TRACE(static_cast<int>(c.kind));
        OrderLog panel;
        // A reply length of 0 is enough here, because the Turbo rule changes the items and never
        // the captions.
        FillParamTexts(language, panel, c.kind, 0);
        // Comparing whole vectors also catches a caption that is missing, written twice or written
        // for a row the kind does not have.
        EXPECT_EQ(panel.labels, c.labels);
    }
}

}  // namespace
}  // namespace quorvex
